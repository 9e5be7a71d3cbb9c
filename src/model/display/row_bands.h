#pragma once

#include "model/grid/grid_model.h"

namespace pex {

inline constexpr Color kBandWhite = Color::Rgb(255, 255, 255);
inline constexpr Color kBandGrey = Color::Rgb(243, 243, 243);

// Gives data rows 1 .. RowCount()-1 alternating backgrounds in bands of `step`
// rows: white for even bands, light grey for odd ones. The header is left
// alone; a step below 1 counts as 1.
void PaintRowBands(GridModel& grid, int step);

}  // namespace pex
