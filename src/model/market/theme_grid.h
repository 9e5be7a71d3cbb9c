#pragma once

#include "model/market/market_record.h"
#include "model/grid/grid_model.h"

namespace pex {

// Fills the theme grid from the theme table's current copy: rows 1 to
// min(59, RowCount()-2)+1 show theme rows 0 onwards. A row whose code is not
// between "00" and "99" (as bytes) is blank. A rate whose magnitude is 1.0
// or more (or that is not a number) leaves the rate cell as it was.
void BuildThemeGrid(const MarketRecord& themes, GridModel& grid);

// The code of theme row `index` of the table as received (CP949), "" when
// the index lies outside the record.
std::string ThemeCodeAt(const MarketRecord& themes, int index);

}  // namespace pex
