/*
 * Tests how strategy result records are ordered and shown. Rows are built as StrategyResultRow
 * values and packed into a StrategyRecord by WriteStrategyResult or StrategyRecordWriter.
 * OrderStrategyRows reorders them inside the record, and DecodeStrategyResultRows reads them back.
 * ShowStrategyResult copies a record into a GridModel, with row 0 as the header and rows 1 to 100
 * as entries. StrategyResultList keeps its own copy of the last accepted record and re-sorts and
 * redraws it when FixedColClick changes the sort column or direction. The expected orders describe
 * an exchange sort that is not stable, puts the largest key first for direction 1, and never reads
 * rows past the record's count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/number_format.h"
#include "model/market/signed_cell.h"
#include "model/strategy/sort_header.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_result_list.h"
#include "model/strategy/strategy_rows.h"
#include "model/grid/grid_model.h"

namespace pex {
namespace {

// Used to feed non-finite server change rates into the sort.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The name is converted to CP949, so the record holds the bytes that the sort compares. The
// defaults give equal price and reference, which means a computed rate of zero, and zero trading
// value and cap.
StrategyResultRow Row(const std::string& code, const char* utf8_name, std::int32_t price = 10000,
                      std::int32_t reference = 10000, std::int32_t value = 0, std::int32_t cap = 0,
                      double rate = 0.0) {
  StrategyResultRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(utf8_name);
  row.price = price;
  row.reference_price = reference;
  row.trading_value = value;
  row.market_cap = cap;
  row.change_rate = rate;
  return row;
}

// Rows with the given server change rates, coded "R0", "R1", ... in record order.
StrategyRecord RatesRecord(const std::vector<double>& rates) {
  std::vector<StrategyResultRow> rows;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    rows.push_back(Row("R" + std::to_string(i), "x", 10000, 10000, 0, 0, rates[i]));
  }
  return WriteStrategyResult(rows);
}

// Reads back only the rows within the record's count, so a record with count 2 yields two codes
// even when a third row is stored.
std::vector<std::string> Codes(const StrategyRecord& record) {
  std::vector<std::string> codes;
  for (const StrategyResultRow& row : DecodeStrategyResultRows(record)) codes.push_back(row.code.text);
  return codes;
}

// Built from the strategy constants, so the header row and the 100 entry rows that the tests
// address all exist.
GridModel StrategyGrid() { return GridModel(kStrategyGridColCount, kStrategyGridRowCount); }

// --- Ordering ---------------------------------------------------------------

// Five rows whose keys order differently in every column. The computed rate
// (from the prices) would order them otherwise than the server's rate field.
std::vector<StrategyResultRow> FiveRows() {
  // The keys are column 0 name, 1 price, 2 server rate, 3 trading value and 4 market cap. For
  // example, price with direction 1 orders 64000, 12000, 5000, 3000, 800, which gives A4, A2, A1,
  // A5, A3.
  return {
      //  code  name         price   reference value     cap     server rate
      Row("A1", "나비",      5000,   5100,    300,      9000,   1.5),
      Row("A2", "하늘",      12000,  10000,   100,      50,     -0.5),
      Row("A3", "가나",      800,    700,     5'000'000, 200,   7.25),
      Row("A4", "ABC",       64000,  64000,   2000,     120000, 0.0),
      Row("A5", "가",        3000,   3300,    -10,      -1,     -3.0),
  };
}

TEST(StrategyResultListTest, OrdersByEachKeyInBothDirections) {
  struct Case {
    int column;
    int direction;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Names by CP949 bytes: ASCII before Hangul, 가 (B0A1) < 가나 < 나비 (B3AA) < 하늘 (C7CF).
      {0, 1, {"A2", "A1", "A3", "A5", "A4"}},
      {0, -1, {"A4", "A5", "A3", "A1", "A2"}},
      {1, 1, {"A4", "A2", "A1", "A5", "A3"}},
      {1, -1, {"A3", "A5", "A1", "A2", "A4"}},
      // The server's field, not the rate computed from the prices (A2 shows +20 %).
      {2, 1, {"A3", "A1", "A4", "A2", "A5"}},
      {2, -1, {"A5", "A2", "A4", "A1", "A3"}},
      {3, 1, {"A3", "A4", "A1", "A2", "A5"}},
      {3, -1, {"A5", "A2", "A1", "A4", "A3"}},
      {4, 1, {"A4", "A1", "A3", "A2", "A5"}},
      {4, -1, {"A5", "A2", "A3", "A1", "A4"}},
      // No such key or direction: record order.
      {5, 1, {"A1", "A2", "A3", "A4", "A5"}},
      {-1, 1, {"A1", "A2", "A3", "A4", "A5"}},
      {2, 0, {"A1", "A2", "A3", "A4", "A5"}},
  };
  // Each case writes a fresh record, because OrderStrategyRows reorders the one it is given in
  // place.
  const auto rows = FiveRows();
  for (const Case& c : cases) {
    StrategyRecord record = WriteStrategyResult(rows);
    OrderStrategyRows(record, c.column, c.direction);
    EXPECT_EQ(Codes(record), c.expected) << "column " << c.column << " direction " << c.direction;
  }
}

// Every field of a row moves with its key. After sorting by price with direction 1, the first row
// equals original row 3 (A4) and the last equals original row 2 (A3).
TEST(StrategyResultListTest, ExchangesWholeRows) {
  StrategyRecord record = WriteStrategyResult(FiveRows());
  OrderStrategyRows(record, 1, 1);
  const auto sorted = DecodeStrategyResultRows(record);
  const auto original = FiveRows();
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(sorted[0], original[3]);
  EXPECT_EQ(sorted[4], original[2]);
}

// A stable sort would keep A before C in both cases below. Here the two equal rows come out
// reversed, which shows that the sort exchanges rows.
TEST(StrategyResultListTest, ExchangeSortIsNotStable) {
  // A (5), C (5), B (7) sorted on that value with direction 1 come out B, C, A.
  std::vector<StrategyResultRow> rows = {Row("A", "a", 5), Row("C", "c", 5), Row("B", "b", 7)};
  // Direction 1 on price puts 7 first, then the tied 5s come out with C ahead of A.
  StrategyRecord record = WriteStrategyResult(rows);
  OrderStrategyRows(record, 1, 1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"B", "C", "A"}));

  // And ascending: A (5), C (5), B (3) come out B, C, A as well.
  rows[2].price = 3;
  // With B lowered to 3, direction -1 puts it first, and again C comes out ahead of A.
  record = WriteStrategyResult(rows);
  OrderStrategyRows(record, 1, -1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"B", "C", "A"}));

  // The same with the server's change rate.
  record = RatesRecord({5, 5, 7});
  OrderStrategyRows(record, 2, 1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"R2", "R1", "R0"}));

  // Equal keys alone are never exchanged, in either direction.
  for (const int direction : {1, -1}) {
    // The comparison is strict, so a run of equal keys keeps its record order.
    record = RatesRecord({5, 5, 5});
    OrderStrategyRows(record, 2, direction);
    EXPECT_EQ(Codes(record), (std::vector<std::string>{"R0", "R1", "R2"})) << direction;
  }
}

TEST(StrategyResultListTest, NamesOfDirectionOneComeInDescendingByteOrder) {
  // A name that starts another sorts before it (shorter first), so it comes
  // later here. 힣 lies outside the Wansung block (C652) and so before 하
  // (C7CF) in CP949, though after it in Unicode.
  std::vector<StrategyResultRow> rows = {Row("1", "가"), Row("2", "하"), Row("3", "가나"),
                                         Row("4", "힣"), Row("5", "Z")};
  StrategyRecord record = WriteStrategyResult(rows);
  OrderStrategyRows(record, 0, 1);
  // Direction 1 gives 하 (C7CF), 힣 (C652), 가나, 가 and then Z. 가나 ranks above 가 because it is longer
  // with the same start.
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"2", "4", "3", "1", "5"}));
}

TEST(StrategyResultListTest, RatesThatAreNotFiniteNeitherBreakNorCrashTheSort) {
  // A NaN compares neither way, so its row stays where it is; the rest are
  // ordered around it, the infinities at the ends.
  StrategyRecord record = RatesRecord({1, kNaN, 3, kInf, -kInf, 2});
  // Input R0=1, R1=NaN, R2=3, R3=inf, R4=-inf, R5=2. R1 stays at index 1, and the others fall in
  // descending order around it.
  OrderStrategyRows(record, 2, 1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"R3", "R1", "R2", "R5", "R0", "R4"}));

  record = RatesRecord({1, kNaN, 3, kInf, -kInf, 2});
  // The same six rates in ascending order, with -inf first, inf last and the NaN row still at
  // index 1.
  OrderStrategyRows(record, 2, -1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"R4", "R1", "R0", "R5", "R2", "R3"}));

  // No comparison with NaN succeeds, so none of the 100 rows moves and the first and last keep
  // their places.
  record = RatesRecord(std::vector<double>(100, kNaN));
  OrderStrategyRows(record, 2, 1);
  EXPECT_EQ(Codes(record).front(), "R0");
  EXPECT_EQ(Codes(record).back(), "R99");
}

TEST(StrategyResultListTest, SortsNoRowPastTheCount) {
  // Count 2 with a third row in the record: the third is neither moved nor read.
  StrategyRecordWriter w(kTagStrategyResult);
  w.WriteResultRow(0, Row("low", "a", 100));
  w.WriteResultRow(1, Row("mid", "b", 200));
  w.WriteResultRow(2, Row("high", "c", 300));
  w.SetCount(2);
  StrategyRecord record = w.Finish();
  // Only low (100) and mid (200) are compared. High, at index 2, keeps its place despite having
  // the largest price.
  OrderStrategyRows(record, 1, 1);
  EXPECT_EQ(Codes(record), (std::vector<std::string>{"mid", "low"}));
  EXPECT_EQ(DecodeStrategyResultRow(record, 2).code.text, "high");

  // A count above 100 sorts all 100 rows.
  std::vector<double> rates;
  for (int i = 0; i < 100; ++i) rates.push_back(i);
  StrategyRecord full = RatesRecord(rates);
  StrategyRecordWriter raw_count(kTagStrategyResult);
  // Copies the whole image of a full 100-row record, rows included, into the writer. SetCount then
  // replaces only the count field.
  raw_count.raw().WriteBytes(0, full.bytes().data(), full.bytes().size());
  raw_count.SetCount(250);
  StrategyRecord clamped = raw_count.Finish();
  // With the count clamped to 100, the rates 0 to 99 come out descending, R99 first and R0 last.
  OrderStrategyRows(clamped, 2, 1);
  EXPECT_EQ(DecodeStrategyResultRow(clamped, 0).code.text, "R99");
  EXPECT_EQ(DecodeStrategyResultRow(clamped, 99).code.text, "R0");
}

// --- Display ----------------------------------------------------------------

TEST(StrategyResultListTest, ShowsEachColumnInItsFormat) {
  // Price and rate cells end in three blanks, and value and cap cells end in one blank after the
  // unit. The cases show the units. A trading value of 123,456 appears as 1,235 억, that is divided
  // by 100 and rounded. A value of 999,999 rounds to 10,000 억 but stays in 억, while 1,000,000 and
  // above appear in 조. Market cap counts in 억 from 10,000 up, so 16,000 shows as 2 조 after
  // rounding 1.6.
  struct Case {
    StrategyResultRow row;
    std::string price, rate, value, cap;
    Color rate_color;
  };
  // In the last case the rate is (2,147,483,647 - 1) / 1 × 100, which gives 214,748,364,600.00.
  // That figure only comes out if the difference is formed without 32-bit overflow.
  const Case cases[] = {
      {Row("A1", "a", 10500, 10000, 123'456, 9'999), "10,500   ", "+5.00   ", "1,235 억 ", "9,999 억 ",
       kRisingRed},
      {Row("A1", "a", 9500, 10000, 1'234'567, 12'345), "9,500   ", "-5.00   ", "1 조 ", "1 조 ",
       kFallingBlue},
      {Row("A1", "a", 10000, 10000, 999'999, 10'000), "10,000   ", "0.00   ", "10,000 억 ", "1 조 ",
       kUnchangedGrey},
      {Row("A1", "a", 1'500'000, 1'000'000, 1'000'000, 16'000), "1,500,000   ", "+50.00   ", "1 조 ",
       "2 조 ", kRisingRed},
      // The colour follows the price difference even where the rate rounds to 0.00.
      {Row("A1", "a", 99'999, 100'000, 0, 0), "99,999   ", "0.00   ", "0 억 ", "0 억 ", kFallingBlue},
      {Row("A1", "a", 100'001, 100'000, 49, 1), "100,001   ", "+0.00   ", "0 억 ", "1 억 ", kRisingRed},
      {Row("A1", "a", 1, 3, 60, 0), "1   ", "-66.67   ", "1 억 ", "0 억 ", kFallingBlue},
      // Extreme prices: the difference is taken without overflow.
      {Row("A1", "a", INT32_MAX, 1, 0, 0), "2,147,483,647   ", "+214,748,364,600.00   ", "0 억 ",
       "0 억 ", kRisingRed},
  };
  // Row 1 is the first entry row, and columns 1 to 4 hold price, rate, trading value and cap. The
  // rate colour is read from that cell's font.
  for (const Case& c : cases) {
    GridModel grid = StrategyGrid();
    ShowStrategyResult(WriteStrategyResult(std::vector{c.row}), grid);
    EXPECT_EQ(grid.Cell(1, 1), c.price) << c.row.price;
    EXPECT_EQ(grid.Cell(2, 1), c.rate) << c.row.price << " against " << c.row.reference_price;
    EXPECT_EQ(grid.FontCell(2, 1).color, c.rate_color) << c.row.price;
    EXPECT_EQ(grid.Cell(3, 1), c.value) << c.row.trading_value;
    EXPECT_EQ(grid.Cell(4, 1), c.cap) << c.row.market_cap;
  }
}

TEST(StrategyResultListTest, ShowsNameCodeAndLeavesColumnsFiveToEight) {
  GridModel grid = StrategyGrid();
  // Columns 5 to 8 are marked beforehand, to show that drawing a filled row leaves them alone.
  for (int col = 5; col <= 8; ++col) grid.SetCell(col, 1, "keep");
  ShowStrategyResult(WriteStrategyResult(std::vector{Row("A005930", "삼성전자", 71200, 70000)}), grid);
  // The CP949 name is shown back as UTF-8 after two leading blanks.
  EXPECT_EQ(grid.Cell(0, 1), "  삼성전자");
  EXPECT_EQ(grid.Cell(kStrategyCodeColumn, 1), "A005930");
  for (int col = 5; col <= 8; ++col) EXPECT_EQ(grid.Cell(col, 1), "keep") << col;

  // A name of the full 40 bytes shows whole after its two blanks (42 bytes).
  const std::string forty = "가나다라마바사아자차카타파하가나다라마바";
  // Twenty Hangul syllables of two CP949 bytes each fill the 40-byte name field exactly.
  ASSERT_EQ(Utf8ToCp949(forty).size(), 40u);
  ShowStrategyResult(WriteStrategyResult(std::vector{Row("A1", forty.c_str())}), grid);
  EXPECT_EQ(grid.Cell(0, 1), "  " + forty);
}

// Each case has a price or reference of zero or less, including the case where both are zero.
TEST(StrategyResultListTest, PricesOfZeroOrLessLeaveTheRateCellEmptyWithItsFont) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 10000}, {10000, 0}, {-5, 10000},
                                                         {10000, -5}, {0, 0}};
  for (const auto& [price, reference] : cases) {
    GridModel grid = StrategyGrid();
    // A distinctive green 14-point font and a stale rate text are set first. This shows that the
    // cell text is cleared while the font stays as it was.
    CellFont green = grid.FontCell(2, 1);
    green.color = Color::Rgb(0, 128, 0);
    green.size = 14;
    grid.SetFontCell(2, 1, green);
    grid.SetCell(2, 1, "+9.99   ");
    ShowStrategyResult(WriteStrategyResult(std::vector{Row("A1", "a", price, reference)}), grid);
    EXPECT_EQ(grid.Cell(2, 1), "") << price << " against " << reference;
    EXPECT_EQ(grid.FontCell(2, 1), green) << price << " against " << reference;
  }
}

// The rate cell takes the grid font's name, size and style. Only the colour comes from the sign of
// the price difference.
TEST(StrategyResultListTest, RateCellTakesTheGridFontWithItsSignColour) {
  GridModel grid = StrategyGrid();
  CellFont font = grid.GridFont();
  font.name = "굴림체";
  font.size = 11;
  font.style = kFontBold;
  grid.SetGridFont(font);
  ShowStrategyResult(WriteStrategyResult(std::vector{Row("A1", "a", 9500, 10000)}), grid);
  const CellFont shown = grid.FontCell(2, 1);
  EXPECT_EQ(shown.name, "굴림체");
  EXPECT_EQ(shown.size, 11);
  EXPECT_EQ(shown.style, kFontBold);
  EXPECT_EQ(shown.color, kFallingBlue);
}

// Counts of zero or less fill no rows, and counts above 100 fill all 100 rows.
TEST(StrategyResultListTest, RowsPastTheCountAreEmptiedExceptColumnsSevenAndEight) {
  struct Case {
    std::int32_t count;
    int filled;
  };
  for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-4, 0}, Case{100, 100}, Case{250, 100}}) {
    StrategyRecordWriter w(kTagStrategyResult);
    // Entry i has code A<i> and price 1000+i, so grid row r shows entry r-1.
    for (int i = 0; i < kStrategyEntryCapacity; ++i) {
      w.WriteResultRow(i, Row("A" + std::to_string(i), "n", 1000 + i, 1000));
    }
    w.SetCount(c.count);
    GridModel grid = StrategyGrid();
    // Every cell of every entry row starts as "old", so any cell that is cleared or rewritten
    // shows up.
    for (int row = 1; row <= 100; ++row) {
      for (int col = 0; col < kStrategyGridColCount; ++col) grid.SetCell(col, row, "old");
    }
    ShowStrategyResult(w.Finish(), grid);
    for (int row = 1; row <= 100; ++row) {
      const bool filled = row <= c.filled;
      SCOPED_TRACE("count " + std::to_string(c.count) + " row " + std::to_string(row));
      if (filled) {
        EXPECT_EQ(grid.Cell(kStrategyCodeColumn, row), "A" + std::to_string(row - 1));
        EXPECT_EQ(grid.Cell(1, row), FormatNumber(1000 + row - 1, "#,##0   "));
      } else {
        // On rows past the count, columns 0 to 6 and 9 are blanked. Columns 7 and 8 are checked
        // below.
        for (int col : {0, 1, 2, 3, 4, 5, 6, 9}) ASSERT_EQ(grid.Cell(col, row), "") << col;
      }
      // Columns 7 and 8 are never written; 5 and 6 only on empty rows.
      EXPECT_EQ(grid.Cell(7, row), "old");
      EXPECT_EQ(grid.Cell(8, row), "old");
      if (filled) {
        EXPECT_EQ(grid.Cell(5, row), "old");
      }
    }
    // Row 0 was never set, so an empty cell shows that ShowStrategyResult writes no header text.
    EXPECT_EQ(grid.Cell(0, 0), "") << "the header row is not touched";
  }
}

// --- The result list and its header ------------------------------------------

std::vector<std::string> HeaderRow(const GridModel& grid) {
  // Collects the header texts of the five sortable columns.
  std::vector<std::string> texts;
  for (int col = 0; col < kStrategySortColumnCount; ++col) texts.push_back(grid.Cell(col, 0));
  return texts;
}

// Reads the code column of entry rows 1 through the given row number.
std::vector<std::string> CodeColumn(const GridModel& grid, int rows) {
  std::vector<std::string> codes;
  for (int row = 1; row <= rows; ++row) codes.push_back(grid.Cell(kStrategyCodeColumn, row));
  return codes;
}

// A direction of 1 appends ▼ and -1 appends ▲, after the title is cut to at most 8 CP949 bytes.
TEST(StrategyResultListTest, SortHeaderTitleCutsAtEightCp949BytesBeforeTheMarker) {
  struct Case {
    const char* title;
    int direction;
    std::string expected;
  };
  // "A부분청산" is 9 bytes, so the cut leaves half of 산, which comes back as U+FFFD. An empty title
  // leaves the marker alone.
  const Case cases[] = {
      {"등락율", 1, "등락율▼"},
      {"등락율", -1, "등락율▲"},
      {"시가총액", 1, "시가총액▼"},      // 8 bytes: whole
      {"부분청산가", 1, "부분청산▼"},    // 10 bytes: cut to 8
      {"부분청산가", -1, "부분청산▲"},
      {"ABCDEFGHIJ", 1, "ABCDEFGH▼"},
      {"A부분청산", 1, "A부분청\uFFFD▼"},  // the cut splits 산
      {"", 1, "▼"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SortHeaderTitle(c.title, c.direction), c.expected) << c.title << " " << c.direction;
  }
}

// Starts with column 2 and direction 1. A click on the current column flips the direction, and a
// click on another column selects it with direction 1.
TEST(StrategyResultListTest, HeaderClicksMoveTheMarkerAndReverseTheDirection) {
  StrategyResultList list;
  GridModel grid = StrategyGrid();
  EXPECT_EQ(list.sort_column(), 2);
  EXPECT_EQ(list.sort_direction(), 1);
  WriteStrategyHeaders(grid, list.sort_column(), list.sort_direction());
  EXPECT_EQ(HeaderRow(grid), (std::vector<std::string>{"종목명", "현재가", "등락율▼", "거래대금", "시가총액"}));

  struct Step {
    int click;
    bool handled;
    int column;
    int direction;
    std::vector<std::string> header;
  };
  // Clicks on 5, 9 or -1 return false and leave the column, the direction and the header text as
  // they were.
  const Step steps[] = {
      {1, true, 1, 1, {"종목명", "현재가▼", "등락율", "거래대금", "시가총액"}},
      {1, true, 1, -1, {"종목명", "현재가▲", "등락율", "거래대금", "시가총액"}},
      {1, true, 1, 1, {"종목명", "현재가▼", "등락율", "거래대금", "시가총액"}},
      {4, true, 4, 1, {"종목명", "현재가", "등락율", "거래대금", "시가총액▼"}},
      {4, true, 4, -1, {"종목명", "현재가", "등락율", "거래대금", "시가총액▲"}},
      {0, true, 0, 1, {"종목명▼", "현재가", "등락율", "거래대금", "시가총액"}},
      // Right of "시가총액", or no column at all: nothing changes.
      {5, false, 0, 1, {"종목명▼", "현재가", "등락율", "거래대금", "시가총액"}},
      {9, false, 0, 1, {"종목명▼", "현재가", "등락율", "거래대금", "시가총액"}},
      {-1, false, 0, 1, {"종목명▼", "현재가", "등락율", "거래대금", "시가총액"}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(list.FixedColClick(step.click, grid), step.handled) << step.click;
    EXPECT_EQ(list.sort_column(), step.column) << step.click;
    EXPECT_EQ(list.sort_direction(), step.direction) << step.click;
    EXPECT_EQ(HeaderRow(grid), step.header) << step.click;
  }
}

// Before any Accept the kept record has count 0. The click flips column 2 to direction -1 and
// redraws, which clears all 100 entry rows.
TEST(StrategyResultListTest, HeaderClickBeforeAnyResultShowsOneHundredEmptyRows) {
  StrategyResultList list;
  GridModel grid = StrategyGrid();
  for (int row = 1; row <= 100; ++row) grid.SetCell(0, row, "stale");
  EXPECT_TRUE(list.FixedColClick(2, grid));
  EXPECT_EQ(grid.Cell(2, 0), "등락율▲");
  for (int row = 1; row <= 100; ++row) ASSERT_EQ(grid.Cell(0, row), "") << row;
  EXPECT_EQ(list.current().Count(), 0);
}

TEST(StrategyResultListTest, AcceptOrdersByTheCurrentSettingsAndHeaderClicksReorder) {
  StrategyResultList list;
  GridModel grid = StrategyGrid();
  // Default settings order the rows by server rate descending: 7.25, 1.5, 0, -0.5, -3.
  list.Accept(WriteStrategyResult(FiveRows()), grid);
  // Start-up order: the server's change rate, largest first.
  EXPECT_EQ(CodeColumn(grid, 5), (std::vector<std::string>{"A3", "A1", "A4", "A2", "A5"}));
  EXPECT_EQ(Codes(list.current()), CodeColumn(grid, 5)) << "the kept result is ordered in place";

  // Names on the strategy grid: descending byte order for direction 1.
  list.FixedColClick(0, grid);
  EXPECT_EQ(CodeColumn(grid, 5), (std::vector<std::string>{"A2", "A1", "A3", "A5", "A4"}));
  EXPECT_EQ(grid.Cell(0, 1), "  하늘");
  // The second click on column 0 flips it to direction -1, which orders the names by ascending
  // bytes: ABC, 가, 가나, 나비, 하늘.
  list.FixedColClick(0, grid);
  EXPECT_EQ(CodeColumn(grid, 5), (std::vector<std::string>{"A4", "A5", "A3", "A1", "A2"}));

  // A new result is ordered by the settings now in force, and replaces the old whole.
  std::vector<StrategyResultRow> two = {Row("B1", "하"), Row("B2", "가")};
  // Under column 0 with direction -1, 가 (B2) comes before 하 (B1). Row 3 is empty because the rows
  // of the old five-row result are cleared.
  list.Accept(WriteStrategyResult(two), grid);
  EXPECT_EQ(CodeColumn(grid, 3), (std::vector<std::string>{"B2", "B1", ""}));
  EXPECT_EQ(list.current().Count(), 2);
}

// Accept works on a copy, so sorting leaves the caller's record in its original order. Zeroing the
// caller's count byte afterwards leaves the kept count at 5.
TEST(StrategyResultListTest, AcceptKeepsItsOwnCopy) {
  StrategyResultList list;
  GridModel grid = StrategyGrid();
  StrategyRecord record = WriteStrategyResult(FiveRows());
  const StrategyRecord received = record;
  list.Accept(record, grid);
  EXPECT_EQ(record, received) << "the record handed in is not reordered";
  record.mutable_bytes()[kStrategyCountOffset] = 0;
  EXPECT_EQ(list.current().Count(), 5);
}

}  // namespace
}  // namespace pex
