#pragma once

#include <optional>
#include <vector>

#include "model/grid/grid_model.h"

namespace pex {

// A rectangle in pixels; right() and bottom() are one past the last pixel.
struct GridRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }

  friend bool operator==(const GridRect&, const GridRect&) = default;
};

struct CellIndex {
  int col = 0;
  int row = 0;

  friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

// Where the cells of a GridModel lie in a view, in view pixels from its top
// left corner. Columns run from the left edge; the fixed rows stay at the top
// and the data rows follow from the top row on, so that rows between the
// fixed rows and the top row are scrolled out of sight. Each shown column is
// followed by a vertical grid line and each shown row by a horizontal one,
// as far as the model's GridLines give them width. Hidden columns and rows
// (width or height 0) take no space at all, their lines included.
//
// A geometry is a snapshot: build a new one after the model's layout or the
// top row changes.
class GridGeometry {
 public:
  // `top_row` is clamped to the data rows (to FixedRows() when there are none).
  GridGeometry(const GridModel& model, int top_row);

  int top_row() const { return top_row_; }

  // The cell's rectangle without its grid lines. Empty (all zero) for a cell
  // outside the grid, in a hidden column or row, or scrolled out of sight.
  GridRect CellRect(int col, int row) const;

  // The cell under the point. A point on a grid line belongs to the cell
  // before the line. No cell for points left of or above the grid, right of
  // its last shown column, below its last shown row, or in a hidden column.
  std::optional<CellIndex> CellAt(int x, int y) const;

  // Width of all shown columns with their lines.
  int ContentWidth() const;
  // Height of the fixed rows with their lines.
  int FixedHeight() const;

  // Width of the vertical line after a shown column.
  int VerticalLineWidth() const;
  // Width of the horizontal line after a shown row; 0 for a hidden row or a
  // row outside the grid.
  int HorizontalLineWidth(int row) const;

  // The shown columns that begin left of `view_width`, from left to right.
  std::vector<int> VisibleColumns(int view_width) const;
  // The shown rows that begin above `view_height`, from top to bottom: the
  // fixed rows, then data rows from the top row on.
  std::vector<int> VisibleRows(int view_height) const;
  // How many data rows from the top row on fit wholly, lines included, in a
  // view `view_height` high; at least 1 when the grid has a data row.
  int FullyVisibleDataRows(int view_height) const;

  // The largest top row worth scrolling to: from it on, the remaining data
  // rows fill the view below the fixed rows. FixedRows() when all fit or the
  // grid has no data rows.
  static int MaxTopRow(const GridModel& model, int view_height);
  // The top row that brings data row `row` wholly into sight with the least
  // scrolling from `top_row`. A fixed or hidden row or a row outside the grid
  // leaves `top_row` (clamped) as it is.
  static int TopRowShowing(const GridModel& model, int row, int top_row, int view_height);

 private:
  int RowExtent(int row) const;  // height plus line

  const GridModel& model_;
  int top_row_ = 0;
  std::vector<int> col_left_;  // -1 for hidden columns
  std::vector<int> row_top_;   // -1 for hidden or scrolled-out rows
};

}  // namespace pex
