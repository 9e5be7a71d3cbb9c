#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/market/event_log.h"

namespace pex {

// The per-stock quiet period of the alerts: within `seconds` of a stock's
// last alarm or notification, its next events alert no more (they still
// flash and are logged). 0 seconds, the default, is off.
class AlertQuietPeriod {
 public:
  explicit AlertQuietPeriod(int seconds = 0) : seconds_(seconds) {}

  void SetSeconds(int seconds) { seconds_ = seconds < 0 ? 0 : seconds; }
  int seconds() const { return seconds_; }

  // The events of a batch that may alert at `now`; their stocks' quiet
  // periods start again. Several events of one stock in a batch all pass.
  std::vector<PositionEvent> Filter(const std::vector<PositionEvent>& events, DateTime now);

 private:
  int seconds_;
  std::map<std::string, DateTime> last_alert_;  // by code, or by name where there is no code
};

}  // namespace pex
