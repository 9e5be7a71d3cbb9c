#pragma once

#include <cstdint>

namespace pex::sim {

// The Korean exchange's price steps: the tick a price of this size moves by.
std::int32_t TickSize(double price);
// The nearest price on the tick grid, at least one tick.
std::int32_t RoundToTick(double price);

// Days counted as in a date-time (day 0 was a Saturday).
bool IsWeekend(int day);
int NextTradingDay(int day);

}  // namespace pex::sim
