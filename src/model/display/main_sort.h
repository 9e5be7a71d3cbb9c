#pragma once

#include <array>
#include <string_view>

#include "model/market/signal_grid.h"
#include "model/grid/grid_model.h"

namespace pex {

// The plain titles of the main grid's sortable columns 0 to 8.
inline constexpr std::array<std::string_view, 9> kMainHeaderTitles = {
    "종목명", "현재가", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금"};

// A click on header column `col` of the main grid: the same column reverses
// the direction, another one becomes the sort column with direction 1, and
// the headers 0 to 8 are rewritten with the marker on the sort column.
// Columns above 8 (and below 0) change nothing and return false.
bool MainGridHeaderClick(int col, SortSetting& sort, GridModel& grid);

}  // namespace pex
