#pragma once

#include "model/display/font_layout.h"
#include "model/grid/grid_model.h"

namespace pex {

inline constexpr Color kHeaderColor = Color::Rgb(100, 100, 150);
// The header of a list whose feed is down: its figures are stale.
inline constexpr Color kStaleHeaderColor = Color::Rgb(150, 150, 150);
inline constexpr Color kStockSelectionColor = Color::Rgb(255, 255, 128);

// The fixed set-up of the three grids: header texts, row and column counts,
// column alignments, header colours, grid lines (vertical ones and the
// header's), no selection highlight.
void SetUpMainGrid(GridModel& grid);      // SAMastList
void SetUpStrategyGrid(GridModel& grid);  // SASigList
void SetUpThemeGrid(GridModel& grid);     // SGThemaList

// What a font-size layout changes in a grid: fonts (header included), the one
// row height and the column widths. Hidden columns stay hidden.
void ApplyMainGridLayout(GridModel& grid, const FontLayout& layout);
void ApplyStrategyGridLayout(GridModel& grid, const FontLayout& layout);
void ApplyThemeGridLayout(GridModel& grid, const FontLayout& layout);

}  // namespace pex
