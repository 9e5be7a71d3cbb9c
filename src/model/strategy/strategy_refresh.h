#pragma once

#include <optional>
#include <string_view>

#include "core/date_time.h"

namespace pex {

// When the chosen strategy is asked for: once when the member chooses it,
// then again on the first timer tick after more than 60 seconds, as long as
// the local time is before 16:40:00. Driven by an injected clock; it sends
// nothing itself but says which strategy index to request.
class StrategyRefresh {
 public:
  static constexpr double kIntervalSeconds = 60.0;
  // Refreshes stop at this local time ("hhnnss"), compared as text.
  static constexpr std::string_view kLastRefreshBefore = "164000";

  // The last request time starts as the clock's now (start-up). The clock
  // must outlive this object.
  explicit StrategyRefresh(const Clock& clock);

  // `CBoxSigListChange`: the chooser's item `item_index` was chosen (-1 or
  // below: none is chosen). Sets the last request time to now in every case;
  // returns the index to send a strategy request for, or nothing when no
  // item is chosen.
  std::optional<int> ChooserChanged(int item_index);

  // The strategy refresh check, run on every `TimerFlash` tick with the
  // chooser's current item. When strictly more than 60 seconds have passed
  // since the last request time and the local time is before 16:40:00, it
  // does what ChooserChanged does and returns its answer; otherwise it
  // changes nothing and returns nothing.
  std::optional<int> TimerTick(int item_index);

  DateTime last_request_time() const { return last_request_time_; }

 private:
  const Clock& clock_;
  DateTime last_request_time_;
};

}  // namespace pex
