/*
 * Routes the window's events to the grid builders. A table change or a tab switch rebuilds the
 * stock grid through Build, from the table's current and previous copies. A theme change rebuilds
 * the theme grid, and a header click goes to the sort helper together with sort_. The presenter
 * holds only references to the tables, grids and flash slots, so these must outlive it.
 */
#include "model/display/market_list_presenter.h"

#include <optional>

#include "model/display/main_sort.h"
#include "model/market/theme_grid.h"

namespace pex {

MarketListPresenter::MarketListPresenter(const MarketTables& tables, GridModel& stock_grid,
                                         GridModel& theme_grid, FlashSlots& flash_slots,
                                         SortSetting sort)
    : tables_(tables),
      stock_grid_(stock_grid),
      theme_grid_(theme_grid),
      flash_slots_(flash_slots),
      sort_(sort) {}

bool MarketListPresenter::TableChanged(MarketTable table, int visible_tab, DateTime now) {
  const std::optional<MarketTable> shown = ListToRebuild(table, visible_tab);
  if (!shown) return false;
  Build(*shown, true, now);
  return true;
}

void MarketListPresenter::ShowTab(int tab, DateTime now) {
  if (const std::optional<MarketTable> table = TableOfTab(tab)) Build(*table, false, now);
  // SetRow refuses row 1 when the built list has no data row, and the current row then stays as it
  // was.
  stock_grid_.SetRow(1);
  StopAllFlashes(flash_slots_, stock_grid_);
}

void MarketListPresenter::ThemesChanged() {
  BuildThemeGrid(tables_.Get(MarketTable::kTheme).current, theme_grid_);
}

bool MarketListPresenter::HeaderClicked(int col) {
  return MainGridHeaderClick(col, sort_, stock_grid_);
}

void MarketListPresenter::Build(MarketTable table, bool flash, DateTime now) {
  const MarketTablePair& pair = tables_.Get(table);
  // Against its own current copy a list has no changed positions: no flashing.
  BuildSignalGrid(pair.current, flash ? pair.previous : pair.current, ListKindOfTable(table),
                  sort_, stock_grid_, flash_slots_, now);
}

}  // namespace pex
