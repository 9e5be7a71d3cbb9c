/*
 * Converts calendar fields to day-count date-times and back through a day number counted from
 * 1970-01-01, shifted by the constant offset of 1899-12-30. Decoding splits whole days from a
 * rounded millisecond count; the time formatters and SystemClock::Now are built on these two
 * conversions.
 */
#include "core/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pex {
namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;
// The date-times of the years 1 to 9999. Beyond them the day arithmetic
// could overflow (a server may send any real as a time stamp).
constexpr double kFirstDay = -693593.0;      // 0001-01-01
constexpr double kDayAfterLast = 2958466.0;  // 10000-01-01

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so February's leap day ends the year; January 2000 becomes month
  // index 10 of 1999.
  y -= m <= 2;
  // Floor division: year -1 falls in era -1, not era 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// A constant, not a value computed at start-up: date-times encoded while
// other files' globals are initialised must see it already.
constexpr long long kEpochDays = DaysFromCivil(1899, 12, 30);
// 1970-01-01 is 25569 days after the epoch, so EncodeDateTime of 1970-01-01 12:00 gives 25569.5.
static_assert(kEpochDays == -25569);

// Callers pass only hours, minutes or seconds from a decoded time, so two digits fit.
std::string TwoDigits(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

DateTime EncodeDateTime(const CivilTime& t) {
  const long long days = DaysFromCivil(t.year, t.month, t.day) - kEpochDays;
  const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
  return static_cast<double>(days) + ms / kMillisecondsPerDay;
}

CivilTime DecodeDateTime(DateTime t) {
  CivilTime c;
  if (!std::isfinite(t) || t < kFirstDay || t >= kDayAfterLast) return c;
  // Floor keeps the fraction non-negative: -0.25 is day -1 at fraction 0.75, which is 18:00 on
  // 1899-12-29.
  double day = std::floor(t);
  long long ms = std::llround((t - day) * kMillisecondsPerDay);
  // A fraction that rounds to a full day, such as 0.9999999999, becomes 00:00 of the next day,
  // which keeps the hour within 0 to 23.
  if (ms >= static_cast<long long>(kMillisecondsPerDay)) {
    ms -= static_cast<long long>(kMillisecondsPerDay);
    day += 1;
  }
  CivilFromDays(static_cast<long long>(day) + kEpochDays, c.year, c.month, c.day);
  c.millisecond = static_cast<int>(ms % 1000);
  c.second = static_cast<int>(ms / 1000 % 60);
  c.minute = static_cast<int>(ms / 60000 % 60);
  c.hour = static_cast<int>(ms / 3600000);
  return c;
}

std::string FormatTimeColons(DateTime t) {
  const CivilTime c = DecodeDateTime(t);
  return TwoDigits(c.hour) + ":" + TwoDigits(c.minute) + ":" + TwoDigits(c.second);
}

std::string FormatTimeDigits(DateTime t) {
  const CivilTime c = DecodeDateTime(t);
  return TwoDigits(c.hour) + TwoDigits(c.minute) + TwoDigits(c.second);
}

bool MoreThanSecondsBetween(DateTime from, DateTime to, double seconds) {
  // Seconds become days here; for example, 30 seconds is about 0.000347 days.
  return to - from > seconds / 86400.0;
}

DateTime SystemClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // These are the milliseconds within the current second; the other fields come from the local
  // time of the whole seconds.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      now.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec, static_cast<int>(ms)});
}

}  // namespace pex
