#pragma once

#include <cstdint>

namespace pex::sim {

// The regular session, in seconds of the day: 09:00 to 15:30.
inline constexpr int kSessionOpen = 9 * 3600;
inline constexpr int kSessionClose = 15 * 3600 + 30 * 60;
inline constexpr int kSessionSeconds = kSessionClose - kSessionOpen;

// The Korean exchange's price steps: the tick a price of this size moves by.
std::int32_t TickSize(double price);
// The nearest price on the tick grid, at least one tick.
std::int32_t RoundToTick(double price);

// Days counted as in a date-time (day 0 was a Saturday).
bool IsWeekend(int day);
int NextTradingDay(int day);

}  // namespace pex::sim
