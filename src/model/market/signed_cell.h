#pragma once

#include <string>

#include "core/color.h"
#include "model/grid/grid_model.h"

namespace pex {

inline constexpr Color kRisingRed = Color::Rgb(238, 0, 0);
inline constexpr Color kFallingBlue = Color::Rgb(0, 0, 255);
inline constexpr Color kUnchangedGrey = Color::Rgb(106, 106, 106);

// Writes a signed rate into cell (col, row): the cell gets its own font in the
// grid font's size, style and name, red with a leading "+" above 0, blue below
// 0, grey at 0. `text` is already formatted (a negative one carries its minus
// sign). A NaN value counts as 0; an infinite value gets its colour but no
// "+" (its text is empty); a cell outside the grid is left alone.
void SetSignedCell(GridModel& grid, int col, double value, const std::string& text, int row);

}  // namespace pex
