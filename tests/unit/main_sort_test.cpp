/*
 * Drives header clicks on the main grid through MainGridHeaderClick, which updates the SortSetting
 * and rewrites the header row. The test checks that the sorted column's title carries ▼ or ▲ and
 * that the other titles lose the marker.
 */
#include "model/display/main_sort.h"

#include <gtest/gtest.h>

#include "model/display/grid_setup.h"

namespace pex {
namespace {

TEST(MainSortTest, HeaderClicksMoveTheMarkerAndTurnTheDirection) {
  GridModel grid;
  SetUpMainGrid(grid);
  SortSetting sort;
  struct Click {
    int col;
    int column_after;
    int direction_after;
    std::vector<std::string> headers;  // columns 0 to 9 after the click
  };
  // A second click on the sorted column flips the direction between 1 (▼) and -1 (▲). A click on
  // another sortable column moves the marker there with direction 1. Column 9 and -1 lie outside 0
  // to 8, so the click returns false and leaves both the setting and the headers as they were.
  const Click clicks[] = {
      {1, 1, 1, {"종목명", "현재가▼", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금", "신호유형"}},
      {1, 1, -1, {"종목명", "현재가▲", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금", "신호유형"}},
      {1, 1, 1, {"종목명", "현재가▼", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금", "신호유형"}},
      {5, 5, 1, {"종목명", "현재가", "등락율", "보유평단", "진입가격", "부분청산▼", "진입일시", "수익율", "거래대금", "신호유형"}},
      {0, 0, 1, {"종목명▼", "현재가", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금", "신호유형"}},
      {9, 0, 1, {"종목명▼", "현재가", "등락율", "보유평단", "진입가격", "부분청산가", "진입일시", "수익율", "거래대금", "신호유형"}},
  };
  for (const Click& click : clicks) {
    EXPECT_EQ(MainGridHeaderClick(click.col, sort, grid), click.col <= 8) << click.col;
    EXPECT_EQ(sort.column, click.column_after);
    EXPECT_EQ(sort.direction, click.direction_after);
    for (int c = 0; c <= 9; ++c) EXPECT_EQ(grid.Cell(c, 0), click.headers[c]) << "after " << click.col;
  }
  EXPECT_FALSE(MainGridHeaderClick(-1, sort, grid));
}

}  // namespace
}  // namespace pex
