/*
 * Builds and parses the names of the per-day event files and picks out the ones old enough to
 * delete. DayStem formats a day as the prefix plus "YYYY-MM-DD", and the two name builders add
 * ".log" or ".csv" to it. DayOfFileName reverses this with strict length, digit and dash checks.
 * ExpiredDayFiles runs every name through DayOfFileName and keeps only the ones it recognises.
 */
#include "model/journal/day_files.h"

#include <cmath>
#include <cstdio>

namespace pex {
namespace {

constexpr const char* kPrefix = "events-";

std::string DayStem(DateTime day) {
  const CivilTime t = DecodeDateTime(day);
  char stem[32];
  std::snprintf(stem, sizeof stem, "%s%04d-%02d-%02d", kPrefix, t.year, t.month, t.day);
  return stem;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count) {
  if (from + count > s.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

}  // namespace

std::string DayLogFileName(DateTime day) { return DayStem(day) + ".log"; }
std::string DayCsvFileName(DateTime day) { return DayStem(day) + ".csv"; }

std::optional<DateTime> DayOfFileName(const std::string& name) {
  // events-YYYY-MM-DD.log or .csv
  const std::string prefix = kPrefix;
  // The length must be the prefix plus 14 characters: 10 for "YYYY-MM-DD" and 4 for the extension.
  if (name.size() != prefix.size() + 14 || name.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  const std::size_t d = prefix.size();
  if (!AllDigits(name, d, 4) || name[d + 4] != '-' || !AllDigits(name, d + 5, 2) ||
      name[d + 7] != '-' || !AllDigits(name, d + 8, 2)) {
    return std::nullopt;
  }
  const std::string extension = name.substr(d + 10);
  if (extension != ".log" && extension != ".csv") return std::nullopt;
  CivilTime t;
  t.year = std::stoi(name.substr(d, 4));
  t.month = std::stoi(name.substr(d + 5, 2));
  t.day = std::stoi(name.substr(d + 8, 2));
  // Only the ranges are checked, not the month's length, so a name with "02-31" still reaches
  // EncodeDateTime.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return std::nullopt;
  return EncodeDateTime(t);
}

std::vector<std::string> ExpiredDayFiles(const std::vector<std::string>& file_names,
                                         DateTime today, int keep_days) {
  // Flooring drops the time of day, so the test compares the day parts of the two dates. With keep
  // 90, a file 89 days old gives 89 >= 89.5, which is false, so it is kept. A file 90 days old
  // gives 90 >= 89.5 and is expired.
  const double today_start = std::floor(today);
  // A keep of 1 expires every day with a difference of at least 0.5, which is yesterday and
  // earlier. Future days give a negative difference and are never chosen.
  const int keep = keep_days < 1 ? 1 : keep_days;
  std::vector<std::string> expired;
  for (const std::string& name : file_names) {
    const std::optional<DateTime> day = DayOfFileName(name);
    if (day && today_start - *day >= keep - 0.5) expired.push_back(name);
  }
  return expired;
}

}  // namespace pex
