/*
 * Tests how BuildSignalGrid turns a current and a previous signal record into the text, font
 * colours and flash slots of a 12-column grid. The fixture writes row lists into tagged records
 * with WriteSignalRecord and builds the grid with a fixed now time. It then reads cells back by
 * column and by row, with data starting at row 1. The cases cover cell formatting, colouring by
 * sign, entry time per list kind, sorting, flashes where a held position changed between the two
 * records, and clamping of the row count. Row band painting is tested on its own.
 */
#include "model/market/signal_grid.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/cp949.h"
#include "model/market/market_record_writer.h"
#include "model/market/signed_cell.h"
#include "model/display/row_bands.h"

namespace pex {
namespace {

// Fixed time passed as now. The flash test expects each started slot to carry exactly this value.
constexpr DateTime kNow = 46368.5;

// Builds a plain row with trading value 1000. The name is converted with Utf8ToCp949 before it
// goes into the record, while the expected cells below are written in UTF-8.
SignalRow Stock(const char* code, const char* name_utf8, int price, double rate) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name_utf8);
  row.price = price;
  row.change_rate = rate;
  row.trading_value = 1000;
  return row;
}

// Sets the position prices and the return. In these tests, rows built this way sort and flash as
// held positions.
SignalRow Held(SignalRow row, int average, int entry, int partial, double ret) {
  row.average_price = average;
  row.entry_price = entry;
  row.partial_exit_price = partial;
  row.return_rate = ret;
  return row;
}

class SignalGridTest : public ::testing::Test {
 protected:
  // 12 columns and 61 rows in all. Rows 1 to 60 are the data rows the tests read.
  GridModel grid{12, 61};
  FlashSlots slots;

  void Build(const std::vector<SignalRow>& current, const std::vector<SignalRow>& previous,
             int kind, SortSetting sort = {}, std::string_view tag = kTagToday,
             std::string_view previous_tag = kTagToday) {
    const MarketRecord c = WriteSignalRecord(tag, current);
    // previous_tag lets a test write the previous copy under another type, as the flash test does
    // with an empty tag.
    const MarketRecord p = WriteSignalRecord(previous_tag, previous);
    BuildSignalGrid(c, p, kind, sort, grid, slots, kNow);
  }
  std::vector<std::string> Column(int col, int rows) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(grid.Cell(col, r));
    return out;
  }
};

TEST_F(SignalGridTest, EveryColumnIsFormatted) {
  SignalRow held = Held(Stock("A005930", "삼성전자", 72300, 1.5), 70100, 70100, 71000, 3.14);
  held.entry_time = 93005;
  held.trading_value = 1'500'000;
  held.signal_type = Utf8ToCp949("*진입");
  SignalRow idle = Stock("A000660", "SK하이닉스", 131500, -2.25);
  idle.entry_time = 101500;
  idle.trading_value = 1'000'000;
  idle.signal_type = Utf8ToCp949("관심");
  // Sort {1, 1} is column 1, largest first: 131,500 beats 72,300, so the idle row lands in row 1.
  Build({held, idle}, {held, idle}, 1, {1, 1});  // by price, largest first: idle row first

  // Traced from the inputs: 93005 prints 09:30:05, 1,000,000 prints 10,000 억 and 1,500,000 prints
  // 1.5 조. The idle row leaves columns 4, 5 and 7 empty, and its column 3 holds only two spaces.
  const std::vector<std::vector<std::string>> expected = {
      {"  SK하이닉스", "131,500   ", "-2.25   ", "  ", "", "", "10:15:00  ", "", "10,000 억 ",
       "관심", "", "A000660"},
      {"  삼성전자", "72,300   ", "+1.50   ", "70,100  ", "70,100   ", "71,000   ",
       "09:30:05  ", "+3.14   ", "1.5 조 ", "*진입", "", "A005930"},
  };
  for (int r = 1; r <= 2; ++r) {
    for (int c = 0; c < 12; ++c) EXPECT_EQ(grid.Cell(c, r), expected[r - 1][c]) << c << "," << r;
  }
  // The rate colour follows its sign. Return 3.14 in column 7 and signal *진입 in column 9 are red,
  // while 관심 stays black.
  EXPECT_EQ(grid.FontCell(2, 1).color, kFallingBlue);
  EXPECT_EQ(grid.FontCell(2, 2).color, kRisingRed);
  EXPECT_EQ(grid.FontCell(7, 2).color, kRisingRed);
  EXPECT_EQ(grid.FontCell(9, 2).color, kRisingRed);
  EXPECT_EQ(grid.FontCell(9, 1).color, kBlack);
  // Only two rows were given, so row 3 must be blank.
  for (int c = 0; c < 12; ++c) EXPECT_EQ(grid.Cell(c, 3), "") << c;
}

TEST_F(SignalGridTest, RatesAreColouredBySign) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Sort {9, 1} keeps record order here, so A1 to A6 read in the order they were written.
  Build({Stock("A1", "a", 1, 0.0), Stock("A2", "b", 1, 1.5), Stock("A3", "c", 1, -2.25),
         Stock("A4", "d", 1, std::numeric_limits<double>::quiet_NaN()), Stock("A5", "e", 1, kInf),
         Stock("A6", "f", 1, -kInf)},
        {}, 3, {9, 1});
  // A rate that is not a finite number shows nothing, not even a sign.
  EXPECT_EQ(Column(2, 6), (std::vector<std::string>{"0.00   ", "+1.50   ", "-2.25   ", "", "", ""}));
  // Zero is neither rising nor falling, so it is grey.
  EXPECT_EQ(grid.FontCell(2, 1).color, kUnchangedGrey);
  EXPECT_EQ(grid.FontCell(2, 2).color, kRisingRed);
  EXPECT_EQ(grid.FontCell(2, 3).color, kFallingBlue);
}

TEST_F(SignalGridTest, EntryTimeByListKind) {
  SignalRow idle = Stock("A1", "x", 1, 0);
  idle.entry_time = 240115;
  SignalRow held = Held(Stock("A2", "y", 1, 0), 100, 100, 0, 0);
  held.entry_time = 240115;
  struct Case {
    int kind;
    std::string idle_text;
    std::string held_text;
  };
  // Entry time 240115 prints with colons for kind 1 and with dots for kind 2. Kinds 3 and 5 show
  // it only on the held row.
  const Case cases[] = {
      {1, "24:01:15  ", "24:01:15  "},
      {2, "24.01.15  ", "24.01.15  "},
      {3, "", "24.01.15  "},
      {5, "", "24.01.15  "},
  };
  for (const Case& c : cases) {
    Build({idle, held}, {}, c.kind, {9, 1});
    EXPECT_EQ(grid.Cell(6, 1), c.idle_text) << c.kind;
    EXPECT_EQ(grid.Cell(6, 2), c.held_text) << c.kind;
  }
  // An entry time of zero prints nothing, even for kind 1.
  idle.entry_time = 0;
  Build({idle}, {}, 1, {9, 1});
  EXPECT_EQ(grid.Cell(6, 1), "");
}

TEST_F(SignalGridTest, SortingByReturnPutsHeldRowsFirst) {
  const std::vector<SignalRow> rows = {
      Stock("A1", "idle1", 1, 0),
      Held(Stock("A2", "low", 1, 0), 10, 10, 0, -5.0),
      Stock("A3", "idle2", 1, 0),
      Held(Stock("A4", "high", 1, 0), 10, 10, 0, 12.0),
  };
  // Column 7 puts held rows first by return, 12.0 before -5.0, and the idle rows follow as idle2
  // then idle1.
  Build(rows, {}, 3, {7, 1});
  EXPECT_EQ(Column(0, 4), (std::vector<std::string>{"  high", "  low", "  idle2", "  idle1"}));
  // By name, direction 1 is ascending and -1 reverses it. Direction 0 leaves record order.
  Build(rows, {}, 3, {0, 1});
  EXPECT_EQ(Column(0, 4), (std::vector<std::string>{"  high", "  idle1", "  idle2", "  low"}));
  Build(rows, {}, 3, {0, -1});
  EXPECT_EQ(Column(0, 4), (std::vector<std::string>{"  low", "  idle2", "  idle1", "  high"}));
  Build(rows, {}, 3, {2, 0});  // no direction: record order
  EXPECT_EQ(Column(0, 4), (std::vector<std::string>{"  idle1", "  low", "  idle2", "  high"}));
}

TEST_F(SignalGridTest, FlashesStartWherePositionsChanged) {
  const SignalRow same = Held(Stock("A1", "same", 1, 0), 100, 100, 0, 0);
  const SignalRow before_added = Held(Stock("A2", "added", 1, 0), 100, 100, 0, 0);
  const SignalRow after_added = Held(Stock("A2", "added", 1, 0), 120, 130, 0, 0);
  const SignalRow before_exit = Held(Stock("A3", "exit", 1, 0), 100, 100, 0, 0);
  const SignalRow after_exit = Stock("A3", "exit", 1, 0);
  const SignalRow before_partial = Held(Stock("A4", "part", 1, 0), 100, 100, 0, 0);
  const SignalRow after_partial = Held(Stock("A4", "part", 1, 0), 100, 100, 150, 0);
  const SignalRow fresh = Stock("A5", "fresh", 1, 0);  // new in the list, not held
  const std::vector<SignalRow> previous = {same, before_added, before_exit, before_partial};
  const std::vector<SignalRow> current = {same, after_added, after_exit, after_partial, fresh};
  const SortSetting record_order{9, 1};

  // Against previous, A1 is unchanged and gets no slot. Slot state holds the row index. A2, whose
  // prices rose, and the new A5 get light red; A3, no longer held, and A4, with a partial exit,
  // get light blue.
  Build(current, previous, 1, record_order);
  EXPECT_FALSE(slots.IsActive(0));
  const Color expected[] = {kFlashLightRed, kFlashLightBlue, kFlashLightBlue, kFlashLightRed};
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(slots.IsActive(i)) << i;
    EXPECT_EQ(slots.slot(i).state, i);
    EXPECT_EQ(slots.slot(i).flash_color, expected[i - 1]) << i;
    EXPECT_EQ(slots.slot(i).start, kNow);
  }

  // Kinds 3, 4 and 5 start no flashes for the same changes. StopAll first clears the slots left by
  // the previous build.
  for (int kind : {3, 4, 5}) {
    slots.StopAll();
    Build(current, previous, kind, record_order);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(slots.IsActive(i)) << kind;
  }
  // The same copy as both current and previous: nothing flashes.
  slots.StopAll();
  Build(current, current, 1, record_order);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(slots.IsActive(i));
  // A previous copy of another type (still empty after start-up) flashes no new stock.
  Build({fresh}, {}, 1, record_order, kTagToday, "");
  EXPECT_FALSE(slots.IsActive(0));
}

TEST_F(SignalGridTest, CountsOutOfRangeAndEmptyLists) {
  Build({}, {}, 1);
  for (int r = 1; r <= 60; ++r) EXPECT_EQ(grid.Cell(0, r), "");

  MarketRecordWriter w(kTagToday);
  for (int i = 0; i < 60; ++i) w.WriteSignalRow(i, Stock("A1", "x", i, 0));
  // 60 rows are written but the count says 1000. The grid still ends at row 60, whose price cell
  // shows 59, the last row written.
  w.SetRowCount(1000);
  BuildSignalGrid(w.Finish(), MarketRecord(), 1, {9, 1}, grid, slots, kNow);
  EXPECT_EQ(grid.Cell(1, 60), "59   ");
  // A negative count shows no rows at all.
  w.SetRowCount(-5);
  BuildSignalGrid(w.Finish(), MarketRecord(), 1, {9, 1}, grid, slots, kNow);
  EXPECT_EQ(grid.Cell(1, 1), "");
}

TEST(RowBandsTest, AlternateWhiteAndGreyFromTheFirstDataRow) {
  GridModel grid(3, 6);
  grid.SetColorRow(0, Color::Rgb(1, 2, 3));
  // Bands start at row 1 and leave row 0's colour alone. Step 1 alternates white and grey, and
  // step 2 paints pairs.
  PaintRowBands(grid, 1);
  EXPECT_EQ(grid.ColorRow(0), Color::Rgb(1, 2, 3));
  const Color step1[] = {kBandWhite, kBandGrey, kBandWhite, kBandGrey, kBandWhite};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.ColorRow(r), step1[r - 1]) << r;
  PaintRowBands(grid, 2);
  const Color step2[] = {kBandWhite, kBandWhite, kBandGrey, kBandGrey, kBandWhite};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.ColorRow(r), step2[r - 1]) << r;
}

}  // namespace
}  // namespace pex
