#include "model/market/signed_cell.h"

#include <cmath>

namespace pex {

void SetSignedCell(GridModel& grid, int col, double value, const std::string& text, int row) {
  CellFont font = grid.FontCell(col, row);
  const CellFont& base = grid.GridFont();
  font.size = base.size;
  font.style = base.style;
  font.name = base.name;
  font.color = value > 0 ? kRisingRed : value < 0 ? kFallingBlue : kUnchangedGrey;
  grid.SetFontCell(col, row, font);
  // A value that is not a finite number has no text to show, nor a sign.
  grid.SetCell(col, row, value > 0 && std::isfinite(value) ? "+" + text : text);
}

}  // namespace pex
