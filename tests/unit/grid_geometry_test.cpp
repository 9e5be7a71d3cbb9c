#include "model/grid/grid_geometry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pex {
namespace {

// Laid out like the main window's lists: one header row, 16-pixel rows,
// vertical lines and the header's line, no lines between data rows. Columns
// 100, hidden, 70, 70; eleven rows (header and ten data rows).
class GridGeometryTest : public ::testing::Test {
 protected:
  GridGeometryTest() : grid_(4, 11) {
    grid_.SetDefaultRowHeight(16);
    grid_.SetColWidth(0, 100);
    grid_.SetColWidth(1, 0);
    grid_.SetColWidth(2, 70);
    grid_.SetColWidth(3, 70);
    GridLines lines;
    lines.horizontal = false;
    grid_.SetLines(lines);
  }

  GridModel grid_;
};

TEST_F(GridGeometryTest, CellsFollowEachOtherWithTheirLines) {
  const GridGeometry g(grid_, 1);
  EXPECT_EQ(g.CellRect(0, 0), (GridRect{0, 0, 100, 16}));
  EXPECT_EQ(g.CellRect(2, 0), (GridRect{101, 0, 70, 16}));  // the hidden column takes no space
  EXPECT_EQ(g.CellRect(3, 0), (GridRect{172, 0, 70, 16}));
  EXPECT_EQ(g.CellRect(0, 1), (GridRect{0, 17, 100, 16}));  // below the header's line
  EXPECT_EQ(g.CellRect(0, 2), (GridRect{0, 33, 100, 16}));  // no line between data rows
  EXPECT_EQ(g.ContentWidth(), 243);
  EXPECT_EQ(g.FixedHeight(), 17);
  EXPECT_EQ(g.VerticalLineWidth(), 1);
  EXPECT_EQ(g.HorizontalLineWidth(0), 1);
  EXPECT_EQ(g.HorizontalLineWidth(1), 0);
}

TEST_F(GridGeometryTest, HiddenOrOutsideCellsHaveNoRectangle) {
  const GridGeometry g(grid_, 1);
  for (int row = 0; row < 11; ++row) EXPECT_TRUE(g.CellRect(1, row).IsEmpty()) << row;
  EXPECT_TRUE(g.CellRect(-1, 0).IsEmpty());
  EXPECT_TRUE(g.CellRect(4, 0).IsEmpty());
  EXPECT_TRUE(g.CellRect(0, 11).IsEmpty());
  grid_.SetRowHeight(3, 0);
  const GridGeometry hidden_row(grid_, 1);
  EXPECT_TRUE(hidden_row.CellRect(0, 3).IsEmpty());
  EXPECT_EQ(hidden_row.CellRect(0, 4), (GridRect{0, 49, 100, 16}));
}

TEST_F(GridGeometryTest, PointsFindTheirCell) {
  const GridGeometry g(grid_, 1);
  struct Case {
    int x;
    int y;
    std::optional<CellIndex> cell;
  };
  const std::vector<Case> cases = {
      {0, 0, CellIndex{0, 0}},
      {99, 15, CellIndex{0, 0}},
      {100, 5, CellIndex{0, 0}},   // the line after column 0 belongs to it
      {101, 5, CellIndex{2, 0}},   // right after it comes column 2, never the hidden 1
      {171, 16, CellIndex{2, 0}},  // the header's line belongs to the header
      {172, 17, CellIndex{3, 1}},
      {242, 176, CellIndex{3, 10}},
      {243, 5, std::nullopt},      // right of the last column
      {5, 177, std::nullopt},      // below the last row
      {-1, 5, std::nullopt},
      {5, -1, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
  }
  for (int x = -2; x < 260; ++x) {
    const std::optional<CellIndex> cell = g.CellAt(x, 5);
    EXPECT_TRUE(!cell || cell->col != 1) << "hidden column hit at x=" << x;
  }
}

TEST_F(GridGeometryTest, ScrolledRowsLeaveTheHeaderInPlace) {
  const GridGeometry g(grid_, 4);
  EXPECT_EQ(g.top_row(), 4);
  EXPECT_EQ(g.CellRect(0, 0), (GridRect{0, 0, 100, 16}));
  EXPECT_TRUE(g.CellRect(0, 1).IsEmpty());
  EXPECT_TRUE(g.CellRect(0, 3).IsEmpty());
  EXPECT_EQ(g.CellRect(0, 4), (GridRect{0, 17, 100, 16}));
  EXPECT_EQ(g.CellAt(5, 20), (CellIndex{0, 4}));
  EXPECT_EQ(g.CellAt(5, 5), (CellIndex{0, 0}));
  EXPECT_EQ(g.VisibleRows(60), (std::vector<int>{0, 4, 5, 6}));
  EXPECT_EQ(g.VisibleColumns(180), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(g.VisibleColumns(101), (std::vector<int>{0}));
  EXPECT_EQ(g.FullyVisibleDataRows(60), 2);   // 17 + 2 * 16 = 49; a third ends at 65
  EXPECT_EQ(g.FullyVisibleDataRows(10), 1);   // never less than one

  EXPECT_EQ(GridGeometry(grid_, 0).top_row(), 1);    // not into the fixed rows
  EXPECT_EQ(GridGeometry(grid_, 99).top_row(), 10);  // not past the last row
}

TEST_F(GridGeometryTest, ScrollRangeEndsWhenTheLastRowsFillTheView) {
  struct Case {
    int view_height;
    int max_top_row;
  };
  const std::vector<Case> cases = {
      {17 + 10 * 16, 1},   // everything fits
      {1000, 1},
      {17 + 3 * 16, 8},    // rows 8, 9, 10 fill it
      {17 + 3 * 16 - 1, 9},
      {17, 10},            // not one row fits: the last can still be reached
      {0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridGeometry::MaxTopRow(grid_, c.view_height), c.max_top_row) << c.view_height;
  }
  GridModel header_only(3, 1);
  EXPECT_EQ(GridGeometry::MaxTopRow(header_only, 100), 1);
}

TEST_F(GridGeometryTest, ShowingARowScrollsAsLittleAsNeeded) {
  const int view = 17 + 3 * 16;  // three data rows
  struct Case {
    int row;
    int top_row;
    int result;
  };
  const std::vector<Case> cases = {
      {3, 2, 2},    // already in sight
      {4, 2, 2},    // the last row wholly in sight
      {5, 2, 3},    // one below: scroll by one
      {10, 1, 8},   // far below: it becomes the last row shown
      {2, 5, 2},    // above: it becomes the top row
      {0, 5, 5},    // a fixed row does not scroll
      {11, 5, 5},   // outside the grid
      {-1, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridGeometry::TopRowShowing(grid_, c.row, c.top_row, view), c.result)
        << "row " << c.row << " from top " << c.top_row;
  }
}

TEST(GridLinesTest, LinesThatAreNotDrawnTakeNoSpace) {
  GridModel grid(2, 3);
  grid.SetDefaultColWidth(10);
  grid.SetDefaultRowHeight(10);
  GridLines none;
  none.fixed_vertical = none.vertical = none.fixed_horizontal = none.horizontal = false;
  grid.SetLines(none);
  GridGeometry g(grid, 1);
  EXPECT_EQ(g.CellRect(1, 2), (GridRect{10, 20, 10, 10}));

  GridLines thick;
  thick.width = 3;
  grid.SetLines(thick);
  GridGeometry g3(grid, 1);
  EXPECT_EQ(g3.CellRect(1, 2), (GridRect{13, 26, 10, 10}));
  EXPECT_EQ(g3.CellAt(12, 25), (CellIndex{0, 1}));
}

}  // namespace
}  // namespace pex
