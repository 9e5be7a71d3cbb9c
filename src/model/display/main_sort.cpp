#include "model/display/main_sort.h"

#include <string>

#include "model/strategy/sort_header.h"

namespace pex {

bool MainGridHeaderClick(int col, SortSetting& sort, GridModel& grid) {
  if (col < 0 || col > 8) return false;
  if (col == sort.column) {
    sort.direction = -sort.direction;
  } else {
    sort.column = col;
    sort.direction = 1;
  }
  for (int c = 0; c <= 8; ++c) grid.SetCell(c, 0, std::string(kMainHeaderTitles[c]));
  grid.SetCell(sort.column, 0, SortHeaderTitle(kMainHeaderTitles[sort.column], sort.direction));
  return true;
}

}  // namespace pex
