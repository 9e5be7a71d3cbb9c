#pragma once

#include "core/date_time.h"
#include "model/display/flash_slots.h"
#include "model/grid/grid_model.h"
#include "model/market/market_tables.h"
#include "model/market/signal_grid.h"

namespace pex {

// Turns the market tables into the rows of the stock grid (the list of the
// tab on show) and the theme grid. The window tells it what changed and
// which tab is shown; it decides what to rebuild and writes the grid models.
class MarketListPresenter {
 public:
  MarketListPresenter(const MarketTables& tables, GridModel& stock_grid, GridModel& theme_grid,
                      FlashSlots& flash_slots, SortSetting sort = {});

  // `table` took a record while tab `visible_tab` is shown: rebuilds the
  // list on show when that change is drawn now (ListToRebuild), flashing the
  // rows whose positions changed. Returns whether it rebuilt.
  bool TableChanged(MarketTable table, int visible_tab, DateTime now);
  // Tab `tab` came on show (0 to 4 list a table, 5 the strategy results):
  // a market tab's list is built without flashing; either way the first row
  // becomes current and all flashing stops.
  void ShowTab(int tab, DateTime now);
  // Rebuilds the theme grid from the theme table.
  void ThemesChanged();
  // A click on header column `col` of the stock grid (MainGridHeaderClick).
  // Returns whether the order changed, so that the tab on show is redrawn.
  bool HeaderClicked(int col);

  const SortSetting& sort() const { return sort_; }

 private:
  void Build(MarketTable table, bool flash, DateTime now);

  const MarketTables& tables_;
  GridModel& stock_grid_;
  GridModel& theme_grid_;
  FlashSlots& flash_slots_;
  SortSetting sort_;
};

}  // namespace pex
