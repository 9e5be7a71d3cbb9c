/*
 * Computes the pixel positions of a GridModel's cells for one top row. The constructor lays out
 * the column lefts and row tops once, with -1 marking hidden or scrolled-out entries. The queries
 * read those arrays together with the model's widths, heights and line settings. The static
 * scrolling helpers sum row extents, which depend only on the model. A geometry keeps a reference
 * to the model but not its layout at later times.
 */
#include "model/grid/grid_geometry.h"

#include <algorithm>

namespace pex {
namespace {

// With no data rows, last equals first, so the result is FixedRows(). With 1 fixed row and 10
// rows, a top row of 40 becomes 9.
int ClampTopRow(const GridModel& model, int top_row) {
  const int first = model.FixedRows();
  const int last = std::max(first, model.RowCount() - 1);
  return std::clamp(top_row, first, last);
}

}  // namespace

GridGeometry::GridGeometry(const GridModel& model, int top_row)
    : model_(model),
      top_row_(ClampTopRow(model, top_row)),
      col_left_(model.ColCount(), -1),
      row_top_(model.RowCount(), -1) {
  int x = 0;
  for (int c = 0; c < model.ColCount(); ++c) {
    // A hidden column keeps -1 and adds neither its width nor a line.
    if (model.ColWidth(c) == 0) continue;
    col_left_[c] = x;
    // Every shown column adds the same line width. Widths 64 and 80 with 1-pixel lines put column
    // 1 at x 65.
    x += model.ColWidth(c) + VerticalLineWidth();
  }
  int y = 0;
  auto place = [&](int r) {
    if (model.RowHeight(r) == 0) return;
    row_top_[r] = y;
    y += RowExtent(r);
  };
  // Fixed rows are placed first, then data rows from the top row on. Rows in between keep -1 and
  // so count as scrolled out.
  for (int r = 0; r < model.FixedRows(); ++r) place(r);
  for (int r = top_row_; r < model.RowCount(); ++r) place(r);
}

int GridGeometry::VerticalLineWidth() const {
  const GridLines& lines = model_.Lines();
  // One width serves every row. The line takes space when either switch is on, even in rows where
  // only the other kind draws it.
  return lines.vertical || lines.fixed_vertical ? lines.width : 0;
}

int GridGeometry::HorizontalLineWidth(int row) const {
  if (model_.RowHeight(row) == 0) return 0;
  const GridLines& lines = model_.Lines();
  // Whether the line takes space depends on the row's kind: the fixed switch for fixed rows, the
  // data switch for the others.
  const bool drawn = row < model_.FixedRows() ? lines.fixed_horizontal : lines.horizontal;
  return drawn ? lines.width : 0;
}

int GridGeometry::RowExtent(int row) const {
  return model_.RowHeight(row) + HorizontalLineWidth(row);
}

GridRect GridGeometry::CellRect(int col, int row) const {
  if (!model_.Contains(col, row) || col_left_[col] < 0 || row_top_[row] < 0) return {};
  return {col_left_[col], row_top_[row], model_.ColWidth(col), model_.RowHeight(row)};
}

std::optional<CellIndex> GridGeometry::CellAt(int x, int y) const {
  if (x < 0 || y < 0) return std::nullopt;
  std::optional<int> col;
  for (int c = 0; c < model_.ColCount() && !col; ++c) {
    const int left = col_left_[c];
    // The hit range takes in the line after the column, so a point on the line maps to the column
    // before it.
    if (left >= 0 && x >= left && x < left + model_.ColWidth(c) + VerticalLineWidth()) col = c;
  }
  std::optional<int> row;
  for (int r = 0; r < model_.RowCount() && !row; ++r) {
    const int top = row_top_[r];
    if (top >= 0 && y >= top && y < top + RowExtent(r)) row = r;
  }
  if (!col || !row) return std::nullopt;
  return CellIndex{*col, *row};
}

int GridGeometry::ContentWidth() const {
  int width = 0;
  for (int c = 0; c < model_.ColCount(); ++c) {
    if (model_.ColWidth(c) > 0) width += model_.ColWidth(c) + VerticalLineWidth();
  }
  return width;
}

int GridGeometry::FixedHeight() const {
  int height = 0;
  for (int r = 0; r < model_.FixedRows(); ++r) height += RowExtent(r);
  return height;
}

std::vector<int> GridGeometry::VisibleColumns(int view_width) const {
  std::vector<int> cols;
  for (int c = 0; c < model_.ColCount(); ++c) {
    if (col_left_[c] >= 0 && col_left_[c] < view_width) cols.push_back(c);
  }
  return cols;
}

std::vector<int> GridGeometry::VisibleRows(int view_height) const {
  std::vector<int> rows;
  auto consider = [&](int r) {
    if (row_top_[r] >= 0 && row_top_[r] < view_height) rows.push_back(r);
  };
  for (int r = 0; r < model_.FixedRows(); ++r) consider(r);
  for (int r = top_row_; r < model_.RowCount(); ++r) consider(r);
  return rows;
}

int GridGeometry::FullyVisibleDataRows(int view_height) const {
  int count = 0;
  int y = FixedHeight();
  for (int r = top_row_; r < model_.RowCount(); ++r) {
    y += RowExtent(r);
    // With fixed height 25 and data rows of extent 25, a 100-pixel view reaches y 50, 75 and 100
    // and counts three rows; the fourth ends at 125.
    if (y > view_height) break;
    ++count;
  }
  const bool has_data_row = model_.FixedRows() < model_.RowCount();
  // A view too short for even one row still reports 1 when a data row exists.
  return has_data_row ? std::max(count, 1) : 0;
}

int GridGeometry::MaxTopRow(const GridModel& model, int view_height) {
  // Only FixedHeight and RowExtent are used, and neither depends on the top row.
  const GridGeometry all(model, model.FixedRows());
  const int available = view_height - all.FixedHeight();
  int used = 0;
  int top = model.RowCount();
  // Walks up from the last row while the rows still fit. For a view of 100, a fixed extent of 25
  // and data rows 1..10 of extent 25, the available 75 holds rows 10, 9 and 8, so top becomes 8.
  for (int r = model.RowCount() - 1; r >= model.FixedRows(); --r) {
    used += all.RowExtent(r);
    if (used > available) break;
    top = r;
  }
  // Even when not one row fits, the last row can still be scrolled to.
  if (top == model.RowCount()) top = model.RowCount() - 1;
  // With no data rows, RowCount()-1 can lie below FixedRows(), and clamping brings it back to
  // FixedRows().
  return ClampTopRow(model, top);
}

int GridGeometry::TopRowShowing(const GridModel& model, int row, int top_row, int view_height) {
  top_row = ClampTopRow(model, top_row);
  if (row < model.FixedRows() || row >= model.RowCount() || model.RowHeight(row) == 0) {
    return top_row;
  }
  // A row above the top row becomes the new top row itself.
  if (row <= top_row) return row;
  const GridGeometry all(model, model.FixedRows());
  const int available = view_height - all.FixedHeight();
  // Is the row wholly in sight from top_row on?
  int used = 0;
  // Hidden rows have extent 0 and add nothing to the sum.
  for (int r = top_row; r <= row; ++r) used += all.RowExtent(r);
  if (used <= available) return top_row;
  // Otherwise scroll so that the row is the last one wholly shown.
  int top = row;
  used = all.RowExtent(row);
  // Since rows top_row..row did not fit, the answer lies below top_row. The loop stops short of
  // it, so top ends at least at top_row + 1.
  for (int r = row - 1; r > top_row; --r) {
    used += all.RowExtent(r);
    if (used > available) break;
    top = r;
  }
  return top;
}

}  // namespace pex
