#pragma once

#include <string>
#include <vector>

#include "model/market/event_log.h"

namespace pex {

// The one line a desktop notification says about a batch of entries and
// exits: the count of each kind, entries by their own label and both exits
// as "청산", then the stocks' names, each once, in the order they came:
//   "신규진입 3 · 청산 1: 우리기술, 두산로보틱스, 삼성전자 …"
// At most `max_names` names; " …" says that there are more. Empty for no
// events.
std::string AlertSummary(const std::vector<PositionEvent>& events, std::size_t max_names = 3);

// The tab a click on the notification opens: the list of the batch's first
// event that has one, else today's trades.
int AlertTab(const std::vector<PositionEvent>& events);

}  // namespace pex
