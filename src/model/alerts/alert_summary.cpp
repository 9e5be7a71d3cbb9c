/*
 * Turns a batch of position events into one notification line and picks the tab a click opens.
 * AlertSummary tallies kinds into four fixed slots, collects distinct names in arrival order, then
 * joins the non-zero counts and the names. AlertTab takes the first event that has a list tab.
 */
#include "model/alerts/alert_summary.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/market/market_tables.h"

namespace pex {

std::string AlertSummary(const std::vector<PositionEvent>& events, std::size_t max_names) {
  if (events.empty()) return std::string();
  // In this order; both exits count as one kind.
  std::array<std::pair<std::string, int>, 4> counts = {{
      {"신규진입", 0}, {"종가진입", 0}, {"추가진입", 0}, {"청산", 0}}};
  std::vector<std::string> names;
  bool more_names = false;
  for (const PositionEvent& event : events) {
    switch (event.kind) {
      case EventKind::kNewEntry: ++counts[0].second; break;
      case EventKind::kClosingEntry: ++counts[1].second; break;
      case EventKind::kAdditionalEntry: ++counts[2].second; break;
      case EventKind::kPartialExit:
      case EventKind::kFullExit: ++counts[3].second; break;
    }
    // A repeated name is still counted above but is not added again.
    if (std::find(names.begin(), names.end(), event.name) != names.end()) continue;
    // With max_names 3, names A, B, A, C, D give "A, B, C …".
    if (names.size() < max_names) {
      names.push_back(event.name);
    } else {
      more_names = true;
    }
  }
  std::string text;
  for (const auto& [label, count] : counts) {
    if (count == 0) continue;
    if (!text.empty()) text += " · ";
    text += label + " " + std::to_string(count);
  }
  text += ": ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (more_names) text += " …";
  return text;
}

int AlertTab(const std::vector<PositionEvent>& events) {
  for (const PositionEvent& event : events) {
    // A negative list_tab means the event belongs to no list.
    if (event.list_tab >= 0) return event.list_tab;
  }
  return kTodayTab;
}

}  // namespace pex
