/*
 * Pins down the wire layout of strategy records and requests by writing or reading bytes at fixed
 * offsets, independent of the decoder's own constants. A record is 31216 bytes: a 16-byte header
 * with the type string at 0 and the row count at 12, then 100 entries of 312 bytes each. A request
 * is 336 bytes that carry only a type string and an int32 index at 308. The tests cover
 * classification by the exact type string, clamping of out-of-range counts and over-long length
 * bytes, and round trips through StrategyRecordWriter.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/record_writer.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_rows.h"

namespace pex {
namespace {

// Reads a little-endian int32 straight from the bytes, independent of the reader.
std::int32_t Int32At(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Each byte is widened to uint32 before shifting, so a byte at or above 0x80 can't sign-extend,
  // and the result is cast to int32 only at the end.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[offset]) |
                                   static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// Builds a record from a RecordWriter's buffer; FromBytes pads or cuts it to the record size.
StrategyRecord FromWriter(const RecordWriter& w) { return StrategyRecord::FromBytes(w.bytes()); }

TEST(StrategyRecordTest, StrategyRequestCarriesTheIndexAtOffset308AndNothingElse) {
  // 0x01020304 puts a different value in each of the four bytes, so a byte-order mistake would
  // show.
  for (const std::int32_t index : {0, 7, 99, 0x01020304}) {
    const StrategyRequest request = WriteStrategyRequest(index);
    const auto bytes = request.bytes();
    ASSERT_EQ(bytes.size(), 336u);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 1), 8), "KIVO_SIG");
    EXPECT_EQ(Int32At(bytes, 308), index);
    // Past the 9-byte header (a length byte and eight characters) only the four index bytes at 308
    // to 311 may be nonzero.
    for (std::size_t i = 9; i < bytes.size(); ++i) {
      if (i >= 308 && i < 312) continue;
      ASSERT_EQ(bytes[i], 0) << "byte " << i << " for index " << index;
    }
    EXPECT_TRUE(request.IsValid());
    EXPECT_EQ(request.Index(), index);
  }
  // Little-endian: the low byte first. (The request is kept: bytes() is a view into it.)
  const StrategyRequest request = WriteStrategyRequest(0x01020304);
  const auto bytes = request.bytes();
  EXPECT_EQ(bytes[308], 0x04);
  EXPECT_EQ(bytes[311], 0x01);
}

TEST(StrategyRecordTest, ListRequestIsAWholeRecordOfTypeSigListAndZeros) {
  const StrategyRecord request = WriteStrategyListRequest();
  const auto bytes = request.bytes();
  // Unlike an index request, the list request takes the size of a whole record.
  ASSERT_EQ(bytes.size(), 31216u);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 1), 8), "SIG_LIST");
  std::size_t nonzero = 0;
  for (std::size_t i = 9; i < bytes.size(); ++i) nonzero += bytes[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_EQ(ClassifyStrategyRecord(request), StrategyRecordType::kList);
}

TEST(StrategyRecordTest, RecordSizesMatchTheWire) {
  // 31216 is 16 header bytes plus 100 entries of 312 bytes each.
  EXPECT_EQ(kStrategyRecordSize, 31216u);
  EXPECT_EQ(kStrategyRequestSize, 336u);
  EXPECT_EQ(StrategyRecord().bytes().size(), 31216u);
  EXPECT_EQ(StrategyRequest().bytes().size(), 336u);
  // Short or long input is padded or cut to the record size.
  const std::vector<std::uint8_t> short_input(100, 0xAB);
  const StrategyRecord padded = StrategyRecord::FromBytes(short_input);
  EXPECT_EQ(padded.bytes().size(), 31216u);
  // The 100 input bytes stay in place and the padding starts at byte 100 with zeros.
  EXPECT_EQ(padded.bytes()[99], 0xAB);
  EXPECT_EQ(padded.bytes()[100], 0);
  const std::vector<std::uint8_t> long_input(400, 0x11);
  EXPECT_EQ(StrategyRequest::FromBytes(long_input).bytes().size(), 336u);
}

TEST(StrategyRecordTest, ClassifiesByTheWholeMessageType) {
  struct Case {
    std::uint8_t length_byte;
    std::string text;
    StrategyRecordType expected;
  };
  const Case cases[] = {
      {8, "SIG_LIST", StrategyRecordType::kList},
      {8, "KIVO_SIG", StrategyRecordType::kResult},
      {7, "SIG_LIS", StrategyRecordType::kUnknown},   // one character short
      {7, "SIG_LIST", StrategyRecordType::kUnknown},  // right text, length byte 7
      {9, "SIG_LIST", StrategyRecordType::kUnknown},  // length byte past the capacity
      {8, "sig_list", StrategyRecordType::kUnknown},
      {8, "PEXTODAY", StrategyRecordType::kUnknown},
      {0, "", StrategyRecordType::kUnknown},
  };
  for (const Case& c : cases) {
    RecordWriter w(kStrategyRecordSize);
    // Writes the length byte and the text separately, so a length that disagrees with the text can
    // be tested.
    w.WriteRawShortString(0, 8, c.length_byte, c.text);
    EXPECT_EQ(ClassifyStrategyRecord(FromWriter(w)), c.expected)
        << "length " << int{c.length_byte} << " text " << c.text;
  }
  // The request is recognised the same way.
  RecordWriter w(kStrategyRequestSize);
  w.WriteRawShortString(0, 8, 7, "KIVO_SI");
  EXPECT_FALSE(StrategyRequest::FromBytes(w.bytes()).IsValid());
}

// Field positions written by hand, independent of the decoder's constants.
TEST(StrategyRecordTest, DecodesResultRowFieldsAtTheirWireOffsets) {
  RecordWriter w(kStrategyRecordSize);
  w.WriteShortString(0, 8, "KIVO_SIG");
  w.WriteInt32(12, 100);
  for (const int entry : {0, 99}) {
    // Entry offsets: entry 0 starts at 16, entry 99 at 16 + 312 * 99 = 30904, and it ends exactly
    // at 31216.
    const std::size_t row = 16 + 312 * static_cast<std::size_t>(entry);
    // The code is a length byte at row+0 followed by 10 characters, so the name's length byte
    // begins at row+11.
    w.WriteShortString(row + 0, 10, "A005930");
    w.WriteShortString(row + 11, 40, Utf8ToCp949("삼성전자"));
    w.WriteInt32(row + 252, 555);  // reserved: not part of the row
    // Adding the entry number to the price shows that entries 0 and 99 are each read from their
    // own place.
    w.WriteInt32(row + 256, 71200 + entry);
    w.WriteInt32(row + 260, 666);  // reserved
    w.WriteInt32(row + 276, 70000);
    w.WriteInt32(row + 280, 1'234'567);
    w.WriteInt32(row + 284, 4'250'000);
    // The change rate is an 8-byte double at row+288, the last field used in the entry.
    w.WriteDouble(row + 288, -1.25);
  }
  const StrategyRecord record = FromWriter(w);
  EXPECT_EQ(ClassifyStrategyRecord(record), StrategyRecordType::kResult);
  for (const int entry : {0, 99}) {
    const StrategyResultRow r = DecodeStrategyResultRow(record, entry);
    EXPECT_EQ(r.code, ShortString::Of("A005930"));
    EXPECT_EQ(Cp949ToUtf8(r.name), "삼성전자");
    EXPECT_EQ(r.price, 71200 + entry);
    EXPECT_EQ(r.reference_price, 70000);
    EXPECT_EQ(r.trading_value, 1'234'567);
    EXPECT_EQ(r.market_cap, 4'250'000);
    EXPECT_EQ(r.change_rate, -1.25);
  }
  // Entry 1 was never written and decodes as a default row; -1 and 100 lie outside the entries and
  // give a default row as well.
  EXPECT_EQ(DecodeStrategyResultRow(record, 1), StrategyResultRow{});
  EXPECT_EQ(DecodeStrategyResultRow(record, -1), StrategyResultRow{});
  EXPECT_EQ(DecodeStrategyResultRow(record, 100), StrategyResultRow{});
}

TEST(StrategyRecordTest, CountsOutsideTheRangeAreTakenAsTheirNearestBound) {
  struct Case {
    std::int32_t sent;
    int walked;
  };
  // The count is clamped into 0 to 100: INT_MIN and -1 walk no entries, while 101 and INT_MAX walk
  // all 100. RawCount still reports the number sent.
  const Case cases[] = {{INT_MIN, 0}, {-5, 0}, {-1, 0},  {0, 0},         {3, 3},
                        {99, 99},     {100, 100}, {101, 100}, {INT_MAX, 100}};
  for (const Case& c : cases) {
    // Every entry carries a name and a row, so the count alone decides what is read.
    StrategyRecordWriter list(kTagStrategyList);
    StrategyRecordWriter result(kTagStrategyResult);
    for (int i = 0; i < kStrategyEntryCapacity; ++i) {
      list.WriteListEntry(i, "S" + std::to_string(i));
      StrategyResultRow row;
      row.code = ShortString::Of("A" + std::to_string(100000 + i));
      // The price is one more than the entry number, so the last row read reveals how many entries
      // were walked: with a count of 3 the last price is 3.
      row.price = i + 1;
      result.WriteResultRow(i, row);
    }
    list.SetCount(c.sent);
    result.SetCount(c.sent);
    EXPECT_EQ(list.Finish().RawCount(), c.sent);
    EXPECT_EQ(list.Finish().Count(), c.walked) << c.sent;
    EXPECT_EQ(DecodeStrategyNames(list.Finish()).size(), static_cast<std::size_t>(c.walked)) << c.sent;
    const auto rows = DecodeStrategyResultRows(result.Finish());
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.walked)) << c.sent;
    if (!rows.empty()) {
      EXPECT_EQ(rows.back().price, c.walked);
    }
  }
}

TEST(StrategyRecordTest, LengthBytesAboveCapacityReadNoFurtherThanTheField) {
  RecordWriter w(kStrategyRecordSize);
  w.WriteShortString(0, 8, "KIVO_SIG");
  w.WriteInt32(12, 1);
  const std::size_t row = 16;
  // Code: length byte 200 over a capacity of 10; the name's length byte
  // follows at offset 11 and must not become part of the code.
  w.WriteRawShortString(row + 0, 10, 200, "A123456789");
  // Name: length byte 255 over a capacity of 40, followed by reserved bytes.
  w.WriteRawShortString(row + 11, 40, 255, std::string(40, 'N'));
  // The bytes after the name field are filled, so reading past the 40-byte capacity would change
  // the decoded name.
  w.WriteBytes(row + 52, "RESERVED", 8);
  const StrategyResultRow r = DecodeStrategyResultRow(FromWriter(w), 0);
  // The raw length byte is kept as it was sent while the text stops at the capacity.
  EXPECT_EQ(r.code.length_byte, 200);
  EXPECT_EQ(r.code.text, "A123456789");
  EXPECT_EQ(r.name, std::string(40, 'N'));
}

TEST(StrategyRecordTest, ListLengthByteReadsAtMost255BytesInsideTheLastEntry) {
  // The last entry's name with the largest length byte still ends inside the record.
  StrategyRecordWriter w(kTagStrategyList);
  // Only entry 99 gets a name, so every other entry decodes as an empty string.
  w.SetCount(100);
  const std::string long_name(300, 'x');
  w.WriteListEntry(99, long_name);
  const auto names = DecodeStrategyNames(w.Finish());
  ASSERT_EQ(names.size(), 100u);
  // A 300-character name is stored only up to the 255 that a single length byte can count.
  EXPECT_EQ(names[99], std::string(255, 'x'));
  EXPECT_EQ(names[0], "");
}

TEST(StrategyRecordTest, ChooserItemsAreTheNamesInEntryOrderUnsorted) {
  const std::vector<std::string> names = {Utf8ToCp949("골든크로스 돌파"), Utf8ToCp949("거래량 급증"),
                                          Utf8ToCp949("52주 신고가 근접")};
  StrategyRecord record = WriteStrategyList(names);
  EXPECT_EQ(ClassifyStrategyRecord(record), StrategyRecordType::kList);
  // The chooser shows the names converted from CP949 to UTF-8, in entry order.
  EXPECT_EQ(StrategyChooserItems(record),
            (std::vector<std::string>{"골든크로스 돌파", "거래량 급증", "52주 신고가 근접"}));
  EXPECT_EQ(DecodeStrategyNames(record), names);

  // An entry past the count is not an item, even when it holds a name.
  StrategyRecordWriter w(kTagStrategyList);
  for (int i = 0; i < 4; ++i) w.WriteListEntry(i, "S" + std::to_string(i));
  w.SetCount(3);
  EXPECT_EQ(StrategyChooserItems(w.Finish()), (std::vector<std::string>{"S0", "S1", "S2"}));
}

TEST(StrategyRecordTest, WritersRoundTripAndDropEntriesPastTheCapacity) {
  std::vector<StrategyResultRow> rows;
  // 105 rows are five more than the capacity; the writer keeps the first 100 and sets the count to
  // 100.
  for (int i = 0; i < 105; ++i) {
    StrategyResultRow row;
    row.code = ShortString::Of("A" + std::to_string(100000 + i));
    row.name = Utf8ToCp949("종목") + std::to_string(i);
    row.price = 1000 + i;
    row.reference_price = 990;
    row.trading_value = 10 * i;
    row.market_cap = 20 * i;
    // A fraction such as i / 3.0 checks that the double survives the round trip bit for bit.
    row.change_rate = i / 3.0;
    rows.push_back(row);
  }
  const StrategyRecord record = WriteStrategyResult(rows);
  EXPECT_EQ(record.RawCount(), 100);
  const auto decoded = DecodeStrategyResultRows(record);
  ASSERT_EQ(decoded.size(), 100u);
  for (std::size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i], rows[i]) << i;

  const std::vector<std::string> names(120, "N");
  EXPECT_EQ(WriteStrategyList(names).RawCount(), 100);
}

}  // namespace
}  // namespace pex
