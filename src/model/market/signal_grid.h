#pragma once

#include "core/date_time.h"
#include "model/market/market_record.h"
#include "model/display/flash_slots.h"
#include "model/grid/grid_model.h"

namespace pex {

// The main grid's ordering: column 0 to 8 and direction 1 or -1. Any other
// column or direction leaves the rows in record order.
struct SortSetting {
  int column = 2;
  int direction = 1;
};

inline constexpr int kSignalGridColumns = 12;
inline constexpr int kSignalGridDataRows = 60;
inline constexpr int kSignalGridCodeColumn = 11;

// Fills the 60 data rows of the main grid from the list table `current`,
// ordered by `sort`, for list kind 1 (today's trades) to 5 (theme stocks).
// For kinds 1 and 2 it starts the flash slot of every row whose position
// differs from `previous`. The tables are not changed. Rows past the table's
// count are emptied; values that are not finite show as empty text.
void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous, int list_kind,
                     const SortSetting& sort, GridModel& grid, FlashSlots& slots, DateTime now);

}  // namespace pex
