/*
 * Round-trip and boundary tests for the fixed-size market record: bytes are laid out by hand with
 * RecordWriter or produced by WriteSignalRecord, WriteThemeRecord, WriteHistoryRecord and
 * MarketRecordWriter, then read back through MarketRecord::FromBytes, ClassifyMarketRecord and the
 * Decode* functions. The hand-written tests fix the wire layout: a header holding the message type
 * as a short string at offset 0 and the row count as an int32 at offset 12, then 160-byte rows
 * from offset 16. The same row bytes can be decoded as signal, theme or history rows. Other tests
 * pin the 60-row cap, row-count clamping, out-of-range indices, oversized length bytes, non-finite
 * reals, exact tag matching and input padding.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/cp949.h"
#include "core/date_time.h"
#include "core/extended_real.h"
#include "core/record_writer.h"
#include "model/market/market_record.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"

namespace pex {
namespace {

// Builds a signal row with every field non-zero so a round trip shows any field that is lost;
// average and entry price sit 150 below price, and the return rate is a repeating fraction, so an
// exact equality checks that no precision is lost.
SignalRow Stock(const char* code, const char* utf8_name, std::int32_t price) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(utf8_name);
  row.signal_type = Utf8ToCp949("*신규진입");
  row.price = price;
  row.average_price = price - 150;
  row.entry_time = 93005;
  row.entry_price = price - 150;
  row.partial_exit_price = -7;
  row.trading_value = 1'523'400;
  row.change_rate = -2.25;
  row.return_rate = 1.0 / 3.0;
  return row;
}

MarketRecord FromWriter(const RecordWriter& w) { return MarketRecord::FromBytes(w.bytes()); }

// Field positions written by hand, independent of the decoder's constants.
TEST(MarketRecordTest, DecodesSignalRowFieldsAtTheirWireOffsets) {
  // Offsets below are literal numbers rather than the decoder's constants, so a change to the
  // decoder's layout makes this test fail.
  RecordWriter w(kMarketRecordSize);
  w.WriteShortString(0, 8, "PEXTODAY");
  w.WriteInt32(12, 3);
  // Row index 2 starts at 16 + 160 * 2 = 336; in each row the code field takes 11 bytes from 0,
  // the name 41 bytes from 11, the signal type 12 bytes from 52, int32 fields from 64 and 10-byte
  // extended reals at 96 and 112.
  const std::size_t row = 16 + 160 * 2;
  w.WriteShortString(row + 0, 10, "A005930");
  w.WriteShortString(row + 11, 40, Utf8ToCp949("삼성전자"));
  w.WriteShortString(row + 52, 11, "*BUY");
  w.WriteInt32(row + 64, 71200);
  w.WriteInt32(row + 68, 70100);
  w.WriteInt32(row + 72, 240115);
  w.WriteInt32(row + 76, 999);  // not part of the row's meaning
  w.WriteInt32(row + 80, 70000);
  w.WriteInt32(row + 84, 72500);
  w.WriteInt32(row + 88, 1500000);
  w.WriteExtended(row + 96, 1.5);
  w.WriteExtended(row + 112, -4.75);

  const MarketRecord record = FromWriter(w);
  EXPECT_EQ(ClassifyMarketRecord(record), MarketRecordType::kToday);
  const SignalRow r = DecodeSignalRow(record, 2);
  EXPECT_EQ(r.code, ShortString::Of("A005930"));
  EXPECT_EQ(Cp949ToUtf8(r.name), "삼성전자");
  EXPECT_EQ(r.signal_type, "*BUY");
  EXPECT_EQ(r.price, 71200);
  EXPECT_EQ(r.average_price, 70100);
  // The row counts as held here with a non-zero average price of 70100.
  EXPECT_TRUE(r.held());
  EXPECT_EQ(r.entry_time, 240115);
  EXPECT_EQ(r.entry_price, 70000);
  EXPECT_EQ(r.partial_exit_price, 72500);
  EXPECT_EQ(r.trading_value, 1500000);
  EXPECT_EQ(r.change_rate, 1.5);
  EXPECT_EQ(r.return_rate, -4.75);
  // Row 0 was never written, and all-zero row bytes must decode to a default-constructed
  // SignalRow.
  EXPECT_EQ(DecodeSignalRow(record, 0), SignalRow{});
}

TEST(MarketRecordTest, DecodesThemeAndHistoryRowsAtTheirWireOffsets) {
  RecordWriter w(kMarketRecordSize);
  // 16 + 160 * 59 = 9456, the start of the final row, so reads at the far end of the record are
  // checked.
  const std::size_t row = 16 + 160 * 59;  // the last row
  w.WriteShortString(row + 0, 10, "07");
  w.WriteShortString(row + 11, 40, Utf8ToCp949("2차전지"));
  w.WriteInt32(row + 64, -3);
  w.WriteInt32(row + 68, 15300);
  const DateTime when = EncodeDateTime({2024, 1, 15, 9, 30, 5, 0});
  // The DateTime is written as an extended real at offset 96, the same bytes a theme row reads as
  // its change rate.
  w.WriteExtended(row + 96, when);
  const MarketRecord record = FromWriter(w);

  // The same bytes decoded as a theme row give the code, the name and the value at 96 as a rate.
  const ThemeRow theme = DecodeThemeRow(record, 59);
  EXPECT_EQ(theme.code, ShortString::Of("07"));
  EXPECT_EQ(Cp949ToUtf8(theme.name), "2차전지");
  EXPECT_EQ(theme.change_rate, when);

  // As a history row the name at 11, the int32 at 64 as signal code, the int32 at 68 as price and
  // the real at 96 as time are used.
  const HistoryRow history = DecodeHistoryRow(record, 59);
  EXPECT_EQ(Cp949ToUtf8(history.name), "2차전지");
  EXPECT_EQ(history.signal_code, -3);
  EXPECT_EQ(history.price, 15300);
  EXPECT_EQ(FormatTimeColons(history.time), "09:30:05");
}

TEST(MarketRecordTest, WrittenRecordsDecodeToTheSameRows) {
  std::vector<SignalRow> stocks = {Stock("A005930", "삼성전자", 71200),
                                   Stock("A000660", "SK하이닉스", 131000),
                                   Stock("A035420", "NAVER", 201500)};
  // Edge values that must survive a write and decode unchanged: zero average price and rate, an
  // empty code, and both int32 limits.
  stocks[1].average_price = 0;
  stocks[1].change_rate = 0.0;
  stocks[2].code = ShortString::Of("");
  stocks[2].price = INT_MIN;
  stocks[2].trading_value = INT_MAX;
  // Each position and list tag is written and decoded the same way, and the tag becomes the list's
  // message type.
  for (std::string_view tag :
       {kTagToday, kTagHoldings, kTagNewHigh, kTagFeatured, kTagThemeStocks}) {
    const MarketRecord record = WriteSignalRecord(tag, stocks);
    EXPECT_TRUE(record.Is(tag));
    EXPECT_EQ(record.RowCount(), 3);
    EXPECT_EQ(DecodeSignalRows(record), stocks) << tag;
    const SignalList list = DecodeSignalList(record);
    EXPECT_EQ(list.message_type, ShortString::Of(tag));
    EXPECT_EQ(list.rows, stocks);
  }

  // The second theme has an empty name and a negative rate, to check that empty texts and signs
  // round-trip.
  const std::vector<ThemeRow> themes = {{ShortString::Of("01"), Utf8ToCp949("반도체"), 0.0523},
                                        {ShortString::Of("A1"), "", -0.0123},
                                        {ShortString::Of("99"), Utf8ToCp949("방산"), 1.2}};
  const MarketRecord theme_record = WriteThemeRecord(themes);
  EXPECT_EQ(ClassifyMarketRecord(theme_record), MarketRecordType::kThemeList);
  EXPECT_EQ(DecodeThemeRows(theme_record), themes);

  const std::vector<HistoryRow> events = {
      {Utf8ToCp949("에코프로"), 1, 612000, EncodeDateTime({2024, 3, 4, 9, 1, 2, 0})},
      {Utf8ToCp949("카카오"), -4, 48150, EncodeDateTime({2024, 3, 4, 15, 19, 59, 0})},
      {"", 5, 0, 0.0}};
  const MarketRecord history_record = WriteHistoryRecord(events);
  EXPECT_EQ(ClassifyMarketRecord(history_record), MarketRecordType::kHistory);
  EXPECT_EQ(DecodeHistoryRows(history_record), events);
}

TEST(MarketRecordTest, WriterKeepsAtMostSixtyRowsAndCutsLongTexts) {
  // 75 rows with price equal to the index show that only the first 60 are kept, in order, so the
  // last kept price is 59.
  std::vector<SignalRow> many(75, Stock("A000001", "가", 1000));
  for (std::size_t i = 0; i < many.size(); ++i) many[i].price = static_cast<std::int32_t>(i);
  // Texts longer than their fields are cut to the field capacity: code to 10, name to 40, signal
  // type to 11 characters.
  many[0].code = ShortString::Of("A0123456789XYZ");
  many[0].name = std::string(50, 'n');
  many[0].signal_type = "0123456789ABC";
  const MarketRecord record = WriteSignalRecord(kTagToday, many);
  EXPECT_EQ(record.RawRowCount(), 60);
  const auto rows = DecodeSignalRows(record);
  ASSERT_EQ(rows.size(), 60u);
  EXPECT_EQ(rows[59].price, 59);
  EXPECT_EQ(rows[0].code, ShortString::Of("A012345678"));
  EXPECT_EQ(rows[0].name, std::string(40, 'n'));
  EXPECT_EQ(rows[0].signal_type, "0123456789A");
}

TEST(MarketRecordTest, RowCountIsClampedToTheRecordsCapacity) {
  struct Case {
    std::int32_t sent;
    int walked;
  };
  // Each case pairs the row count put in the header with the number of rows the decoders should
  // walk: counts above 60 clamp to 60 and negative counts, down to INT_MIN, give 0.
  const Case cases[] = {{0, 0},   {1, 1},     {59, 59},         {60, 60},      {61, 60},
                        {1000, 60}, {INT_MAX, 60}, {-1, 0}, {INT_MIN, 0}};
  for (const Case& c : cases) {
    MarketRecordWriter w(kTagToday);
    // All 60 rows are filled before the count is set, so any clamped count finds real rows; row i
    // has price i + 1, so the last decoded row's price equals the walked count.
    for (int i = 0; i < kMarketRowCapacity; ++i) w.WriteSignalRow(i, Stock("A000001", "x", i + 1));
    w.SetRowCount(c.sent);
    const MarketRecord record = w.Finish();
    // RawRowCount keeps the header value as sent, while RowCount and every decoder use the clamped
    // value.
    EXPECT_EQ(record.RawRowCount(), c.sent);
    EXPECT_EQ(record.RowCount(), c.walked) << c.sent;
    const auto rows = DecodeSignalRows(record);
    ASSERT_EQ(static_cast<int>(rows.size()), c.walked) << c.sent;
    if (c.walked > 0) {
      EXPECT_EQ(rows.back().price, c.walked);
    }
    EXPECT_EQ(static_cast<int>(DecodeThemeRows(record).size()), c.walked);
    EXPECT_EQ(static_cast<int>(DecodeHistoryRows(record).size()), c.walked);
  }
}

TEST(MarketRecordTest, RowIndexOutsideTheRecordGivesAnEmptyRow) {
  std::vector<SignalRow> one = {Stock("A005930", "x", 5)};
  const MarketRecord record = WriteSignalRecord(kTagToday, one);
  // Indices below 0 or at or past the 60-row capacity, including the int limits, give a default
  // row instead of reading outside the record.
  for (int index : {-1, 60, 61, INT_MAX, INT_MIN}) {
    EXPECT_EQ(DecodeSignalRow(record, index), SignalRow{}) << index;
    EXPECT_EQ(DecodeThemeRow(record, index), ThemeRow{}) << index;
    EXPECT_EQ(DecodeHistoryRow(record, index), HistoryRow{}) << index;
  }
}

// A header with a single row whose three text fields carry length bytes larger than their field
// capacities.
TEST(MarketRecordTest, LengthBytesAboveCapacityReadOnlyTheField) {
  RecordWriter w(kMarketRecordSize);
  w.WriteShortString(0, 8, "PEXTODAY");
  w.WriteInt32(12, 1);
  const std::size_t row = 16;
  // Length byte 255 on a 10-character code field: the decoder must stop at the field's 10 bytes.
  w.WriteRawShortString(row + 0, 10, 255, "A012345678");
  // Length 41 on a 40-byte name field is one past capacity, the smallest overrun.
  w.WriteRawShortString(row + 11, 40, 41, std::string(40, 'N'));
  w.WriteRawShortString(row + 52, 11, 200, "SSSSSSSSSSS");
  w.WriteInt32(row + 64, 0x41414141);  // would show as "AAAA" if the type text ran over
  const SignalRow r = DecodeSignalRow(FromWriter(w), 0);
  EXPECT_EQ(r.code.text, "A012345678");
  // The raw length byte is kept in the decoded ShortString even though the text is cut to the
  // field.
  EXPECT_EQ(r.code.length_byte, 255);
  EXPECT_NE(r.code, ShortString::Of("A012345678"));  // a different whole short string
  EXPECT_EQ(r.name, std::string(40, 'N'));
  EXPECT_EQ(r.signal_type, "SSSSSSSSSSS");

  // A written row keeps such a length byte, so tests can send it on.
  MarketRecordWriter again(kTagToday);
  again.WriteSignalRow(0, r);
  EXPECT_EQ(DecodeSignalRow(again.Finish(), 0).code, r.code);
}

TEST(MarketRecordTest, ExtendedRealsThatAreNotFiniteDecodeWithoutHarm) {
  struct Case {
    const char* what;
    ExtendedBytes raw;
    bool nan;
    bool inf;
  };
  // Builds a 10-byte extended real with the 64-bit significand written little-endian into bytes 0
  // to 7 and the 16-bit sign and exponent into bytes 8 and 9.
  const auto with = [](std::uint64_t significand, unsigned sign_exponent) {
    ExtendedBytes raw{};
    for (int i = 0; i < 8; ++i) raw[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    raw[8] = static_cast<std::uint8_t>(sign_exponent);
    raw[9] = static_cast<std::uint8_t>(sign_exponent >> 8);
    return raw;
  };
  const Case cases[] = {
      {"quiet NaN", with(0xC000000000000000ULL, 0x7FFF), true, false},
      {"signalling NaN", with(0x8000000000000001ULL, 0xFFFF), true, false},
      {"+inf", with(0x8000000000000000ULL, 0x7FFF), false, true},
      {"-inf", with(0x8000000000000000ULL, 0xFFFF), false, true},
      {"beyond a double", with(0x8000000000000000ULL, 0x7FFE), false, true},
      {"all ones", with(~0ULL, 0xFFFF), true, false},
      {"denormal", with(1, 0), false, false},
      {"unnormal", with(0x0000000000000001ULL, 0x4000), false, false},
  };
  for (const Case& c : cases) {
    RecordWriter w(kMarketRecordSize);
    w.WriteShortString(0, 8, "PEXSPECI");
    w.WriteInt32(12, 1);
    // The same raw bytes go to both extended-real offsets of row 0, 96 and 112, so change rate,
    // return rate, theme rate and history time all read them.
    w.WriteBytes(16 + 96, c.raw.data(), c.raw.size());
    w.WriteBytes(16 + 112, c.raw.data(), c.raw.size());
    const MarketRecord record = FromWriter(w);
    const SignalRow r = DecodeSignalRow(record, 0);
    EXPECT_EQ(std::isnan(r.change_rate), c.nan) << c.what;
    EXPECT_EQ(std::isinf(r.change_rate), c.inf) << c.what;
    EXPECT_EQ(std::isnan(r.return_rate), c.nan) << c.what;
    const double theme_rate = DecodeThemeRow(record, 0).change_rate;
    EXPECT_EQ(std::isnan(theme_rate), c.nan) << c.what;
    const DateTime when = DecodeHistoryRow(record, 0).time;
    // A history time is finite exactly when the real is neither NaN nor infinite.
    EXPECT_EQ(std::isfinite(when), !c.nan && !c.inf) << c.what;
  }
}

// Classification needs the length byte to be exactly 8 and the eight characters to match a tag
// exactly, case and spaces included.
TEST(MarketRecordTest, MessageTypeMatchesOnlyAWholeTag) {
  struct Case {
    std::uint8_t length_byte;
    const char* text;
    MarketRecordType type;
  };
  const Case cases[] = {
      {8, "PEXTHEMA", MarketRecordType::kThemeList},
      {8, "PEXTODAY", MarketRecordType::kToday},
      {8, "PEXHOLD_", MarketRecordType::kHoldings},
      {8, "PEXTOPPR", MarketRecordType::kNewHigh},
      {8, "PEXSPECI", MarketRecordType::kFeatured},
      {8, "PEXTLIST", MarketRecordType::kThemeStocks},
      {8, "PEXHIST_", MarketRecordType::kHistory},
      {7, "PEXTODA", MarketRecordType::kUnknown},    // seven-character prefix
      {7, "PEXTODAY", MarketRecordType::kUnknown},   // right bytes, short length byte
      {9, "PEXTODAY", MarketRecordType::kUnknown},   // length byte above the capacity
      {8, "pextoday", MarketRecordType::kUnknown},
      {8, "PEXHOLD ", MarketRecordType::kUnknown},
      {0, "", MarketRecordType::kUnknown},           // an all-zero record
  };
  for (const Case& c : cases) {
    // The writer starts with an empty tag and the header is then overwritten raw, so length byte
    // and text can disagree.
    MarketRecordWriter w("");
    w.raw().WriteRawShortString(0, 8, c.length_byte, c.text);
    EXPECT_EQ(ClassifyMarketRecord(w.Finish()), c.type) << int(c.length_byte) << " " << c.text;
  }
  // A default-constructed record is also unknown.
  EXPECT_EQ(ClassifyMarketRecord(MarketRecord{}), MarketRecordType::kUnknown);
}

TEST(MarketRecordTest, FromBytesPadsShortInputAndCutsLongInput) {
  // Nine bytes hold only the type header; FromBytes fills the rest with zeros, so the row count
  // reads 0.
  const std::vector<std::uint8_t> short_input = {8, 'P', 'E', 'X', 'T', 'O', 'D', 'A', 'Y'};
  const MarketRecord a = MarketRecord::FromBytes(short_input);
  EXPECT_TRUE(a.Is(kTagToday));
  EXPECT_EQ(a.RowCount(), 0);

  // Input 5 bytes longer than a record is cut to kMarketRecordSize, and the last kept byte is
  // still the input's 0xAB.
  std::vector<std::uint8_t> long_input(kMarketRecordSize + 5, 0xAB);
  const MarketRecord b = MarketRecord::FromBytes(long_input);
  EXPECT_EQ(b.bytes().size(), kMarketRecordSize);
  EXPECT_EQ(b.bytes().back(), 0xAB);
}

// A theme-stocks request is all zeros except the PEXTLIST header and the theme code as a short
// string at offset 16, where the first row's code field sits.
TEST(ThemeStocksRequestTest, CarriesOnlyTheTypeAndTheThemeCode) {
  struct Case {
    std::string code;
    std::string sent;
  };
  // A 14-character code is cut to the 10-character field and an empty code gives length byte 0.
  const Case cases[] = {{"07", "07"}, {"", ""}, {"5", "5"}, {"ABCDEFGHIJKLMN", "ABCDEFGHIJ"}};
  for (const Case& c : cases) {
    const MarketRecord request = WriteThemeStocksRequest(c.code);
    std::vector<std::uint8_t> expected(kMarketRecordSize, 0);
    expected[0] = 8;
    std::copy_n("PEXTLIST", 8, expected.begin() + 1);
    expected[16] = static_cast<std::uint8_t>(c.sent.size());
    std::copy(c.sent.begin(), c.sent.end(), expected.begin() + 17);
    ASSERT_EQ(request.bytes().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), request.bytes().begin()))
        << "code " << c.code;
    EXPECT_EQ(ThemeStocksRequestCode(request), ShortString::Of(c.sent));
  }
}

}  // namespace
}  // namespace pex
