/*
 * Paints banded backgrounds through each data row's brush in the grid's row property sets.
 */
#include "model/display/row_bands.h"

namespace pex {

void PaintRowBands(GridModel& grid, int step) {
  if (step < 1) step = 1;
  for (int r = 1; r < grid.RowCount(); ++r) {
    // With step 2, rows 1 and 2 are band 0 (white) and rows 3 and 4 are band 1 (grey).
    const int band = (r - 1) / step;
    grid.SetColorRow(r, band % 2 == 0 ? kBandWhite : kBandGrey);
  }
}

}  // namespace pex
