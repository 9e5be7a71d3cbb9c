/*
 * Shows a signed figure in one grid cell, coloured by its sign, with "+" before positive text.
 */
#include "feeds/market/signed_cell.h"

namespace pex {

void SetSignedCell(GridModel& grid, int col, double value, const std::string& text, int row) {
  CellFont font = grid.FontCell(col, row);
  const CellFont& base = grid.GridFont();
  font.size = base.size;
  font.style = base.style;
  font.name = base.name;
  // Zero and NaN both fail the two tests and get the unchanged colour.
  font.color = value > 0 ? kRisingRed : value < 0 ? kFallingBlue : kUnchangedGrey;
  grid.SetFontCell(col, row, font);
  grid.SetCell(col, row, value > 0 ? "+" + text : text);
}

}  // namespace pex
