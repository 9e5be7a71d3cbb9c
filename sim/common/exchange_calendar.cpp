/*
 * Maps prices onto the exchange's tick grid and steps day numbers past weekends.
 */
#include "sim/common/exchange_calendar.h"

#include <algorithm>
#include <cmath>

namespace pex::sim {
namespace {

// Day 0 gives 5, which is Saturday; the second +7 keeps negative days in 0..6.
int Weekday(int day) { return ((day + 5) % 7 + 7) % 7; }  // 0 Monday .. 6 Sunday

}  // namespace

std::int32_t TickSize(double price) {
  if (price < 2000) return 1;
  if (price < 5000) return 5;
  if (price < 20000) return 10;
  if (price < 50000) return 50;
  if (price < 200000) return 100;
  if (price < 500000) return 500;
  return 1000;
}

std::int32_t RoundToTick(double price) {
  const std::int32_t tick = TickSize(price);
  // A price of 4998 has tick 5 and rounds to 5000; any price below 1 yields 1.
  return std::max<std::int32_t>(tick, static_cast<std::int32_t>(std::llround(price / tick)) * tick);
}

bool IsWeekend(int day) { return Weekday(day) >= 5; }

int NextTradingDay(int day) {
  do ++day;
  while (IsWeekend(day));
  return day;
}

}  // namespace pex::sim
