#include "model/alerts/quiet_period.h"

#include <set>

namespace pex {
namespace {

const std::string& StockKey(const PositionEvent& event) {
  return event.code.empty() ? event.name : event.code;
}

// Times are days as doubles: a millisecond of slack keeps "exactly N seconds
// later" on the loud side.
bool Within(DateTime from, DateTime to, int seconds) {
  return (to - from) * 86400.0 < seconds - 0.001;
}

}  // namespace

std::vector<PositionEvent> AlertQuietPeriod::Filter(const std::vector<PositionEvent>& events,
                                                    DateTime now) {
  if (seconds_ == 0) return events;
  std::vector<PositionEvent> passed;
  std::set<std::string> alerted_now;
  for (const PositionEvent& event : events) {
    const std::string& key = StockKey(event);
    const auto last = last_alert_.find(key);
    const bool quiet = !alerted_now.contains(key) && last != last_alert_.end() &&
                       Within(last->second, now, seconds_);
    if (quiet) continue;
    passed.push_back(event);
    alerted_now.insert(key);
  }
  for (const std::string& key : alerted_now) last_alert_[key] = now;
  return passed;
}

}  // namespace pex
