#pragma once

#include <string>

namespace pex {

// A point in time as days since 1899-12-30 00:00, the time of day being the
// fraction. "Now" is always the local clock.
using DateTime = double;

struct CivilTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

DateTime EncodeDateTime(const CivilTime& t);
// Splits a date-time into its calendar fields, to the nearest millisecond.
// A value that is not finite or lies outside the years 1 to 9999 gives the
// starting point, 1899-12-30 00:00:00.
CivilTime DecodeDateTime(DateTime t);

// "hh:nn:ss" and "hhnnss": hours 00-23, minutes, seconds.
std::string FormatTimeColons(DateTime t);
std::string FormatTimeDigits(DateTime t);

// True when strictly more than `seconds` lie between `from` and `to`,
// compared as days the way intervals of date-times are compared.
bool MoreThanSecondsBetween(DateTime from, DateTime to, double seconds);

// The source of "now", injected so that timers and intervals can be tested.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
};

// The local wall clock.
class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until told otherwise.
class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime now = 0) : now_(now) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void AdvanceSeconds(double seconds) { now_ += seconds / 86400.0; }

 private:
  DateTime now_;
};

}  // namespace pex
