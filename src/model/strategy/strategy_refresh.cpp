/*
 * Decides when to request the chosen strategy again. Choosing an item resets the wait and asks at
 * once. Later timer ticks ask again after the interval, until the day's cut-off time.
 */
#include "model/strategy/strategy_refresh.h"

namespace pex {

StrategyRefresh::StrategyRefresh(const Clock& clock)
    : clock_(clock), last_request_time_(clock.Now()) {}

std::optional<int> StrategyRefresh::ChooserChanged(int item_index) {
  // The time is reset even when nothing is chosen, so choosing none restarts the wait.
  last_request_time_ = clock_.Now();
  if (item_index < 0) return std::nullopt;
  return item_index;
}

std::optional<int> StrategyRefresh::TimerTick(int item_index) {
  const DateTime now = clock_.Now();
  if (!MoreThanSecondsBetween(last_request_time_, now, kIntervalSeconds)) return std::nullopt;
  // The six-digit "hhnnss" texts compare in clock order, so "093000" < "164000" while "164000"
  // itself stops refreshes.
  if (FormatTimeDigits(now) >= kLastRefreshBefore) return std::nullopt;
  // Going through ChooserChanged resets the last request time. The next refresh therefore comes
  // more than 60 seconds after this one, and a tick with no chosen item resets the time too.
  return ChooserChanged(item_index);
}

}  // namespace pex
