#include "model/display/grid_setup.h"

#include <string>
#include <vector>

namespace pex {
namespace {

void CommonSetUp(GridModel& grid, int cols, int rows, const std::vector<std::string>& headers,
                 Color selection) {
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  for (int c = 0; c < cols; ++c) {
    grid.SetCell(c, 0, c < static_cast<int>(headers.size()) ? headers[c] : "");
  }
  grid.SetAlign(PropertyScope::FixedRow(0), CellAlign::kCenter);
  CellFont header = grid.FixedFont();
  header.color = kWhite;
  grid.SetFixedFont(header);
  grid.SetFixedColor(kHeaderColor);
  GridLines lines = grid.Lines();
  lines.fixed_vertical = true;
  lines.fixed_horizontal = true;
  lines.vertical = true;
  lines.horizontal = false;
  grid.SetLines(lines);
  grid.SetDrawSelection(false);
  grid.SetSelectedCellColor(selection);
  grid.SetSelectedFontColor(kBlack);
}

void Align(GridModel& grid, int first, int last, CellAlign align) {
  for (int c = first; c <= last; ++c) grid.SetAlign(PropertyScope::Column(c), align);
}

void ApplyFonts(GridModel& grid, const FontLayout& layout) {
  CellFont font = grid.GridFont();
  CellFont header = grid.FixedFont();
  for (CellFont* f : {&font, &header}) {
    f->size = layout.font_points;
    f->style = layout.bold ? kFontBold : kFontRegular;
    if (layout.grid_font_is_gulim) f->name = "굴림";
  }
  grid.SetGridFont(font);
  grid.SetFixedFont(header);
  grid.SetDefaultRowHeight(layout.row_height);
}

}  // namespace

void SetUpMainGrid(GridModel& grid) {
  CommonSetUp(grid, 12, 61,
              {"종목명", "현재가", "등락율▼", "보유평단", "진입가격", "부분청산가", "진입일시",
               "수익율", "거래대금", "신호유형"},
              kStockSelectionColor);
  Align(grid, 0, 0, CellAlign::kLeft);
  Align(grid, 1, 8, CellAlign::kRight);
  Align(grid, 9, 9, CellAlign::kCenter);
  ApplyMainGridLayout(grid, kSmallLayout);
}

void SetUpStrategyGrid(GridModel& grid) {
  CommonSetUp(grid, 10, 101, {"종목명", "현재가", "등락율▼", "거래대금", "시가총액"},
              kStockSelectionColor);
  Align(grid, 0, 0, CellAlign::kLeft);
  Align(grid, 1, 7, CellAlign::kRight);
  Align(grid, 8, 8, CellAlign::kCenter);
  ApplyStrategyGridLayout(grid, kSmallLayout);
}

void SetUpThemeGrid(GridModel& grid) {
  CommonSetUp(grid, 4, 31, {"코드", "테마명", "등락율▼", ""}, kWhite);
  Align(grid, 1, 1, CellAlign::kLeft);
  Align(grid, 2, 2, CellAlign::kRight);
  ApplyThemeGridLayout(grid, kSmallLayout);
}

void ApplyMainGridLayout(GridModel& grid, const FontLayout& layout) {
  ApplyFonts(grid, layout);
  grid.SetColWidth(0, layout.mast_name_width);
  for (int c = 1; c <= 9; ++c) grid.SetColWidth(c, layout.mast_column_width);
  grid.SetColWidth(10, 0);
  grid.SetColWidth(11, 0);
}

void ApplyStrategyGridLayout(GridModel& grid, const FontLayout& layout) {
  ApplyFonts(grid, layout);
  grid.SetColWidth(0, layout.sig_name_width);
  for (int c : {1, 2, 3, 4, 6, 7, 8}) grid.SetColWidth(c, layout.sig_column_width);
  grid.SetColWidth(5, layout.sig_wide_width);
  grid.SetColWidth(9, 0);
}

void ApplyThemeGridLayout(GridModel& grid, const FontLayout& layout) {
  ApplyFonts(grid, layout);
  grid.SetColWidth(0, 0);
  grid.SetColWidth(1, layout.theme_name_width);
  grid.SetColWidth(2, layout.theme_rate_width);
  grid.SetColWidth(3, 0);
}

}  // namespace pex
