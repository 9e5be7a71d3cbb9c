/*
 * Checks the byte-level record codec by writing fields with RecordWriter into a fixed-size buffer
 * and reading them back with RecordReader over the same bytes. The tests pin field widths and byte
 * order. They also cover short strings, which keep a length byte ahead of a fixed-capacity text
 * area, and how over-long text and over-large length bytes are handled. A field that does not fit
 * wholly inside the buffer reads as zero or empty, and a write to it leaves the buffer untouched.
 * ShortStringIs is cross-checked against reading the short string and comparing it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/record_reader.h"
#include "core/record_writer.h"

namespace pex {
namespace {

TEST(RecordIoTest, FieldsRoundTripAtTheirOffsets) {
  // The fields are packed back to back. The string at 0 takes 1 length byte plus 8, so the int32
  // starts at 9, the double at 13 and the 10-byte extended at 21, and the last string at 31 ends
  // at 52, inside 64.
  RecordWriter w(64);
  w.WriteShortString(0, 8, "LOGINMSG");
  w.WriteInt32(9, -123456);
  w.WriteDouble(13, 2.5);
  w.WriteExtended(21, -10500.25);
  w.WriteShortString(31, 20, "kivo");

  RecordReader r(w.bytes());
  EXPECT_TRUE(r.ShortStringIs(0, 8, "LOGINMSG"));
  EXPECT_EQ(r.ReadInt32(9), -123456);
  EXPECT_EQ(r.ReadDouble(13), 2.5);
  EXPECT_EQ(r.ReadExtended(21), -10500.25);
  EXPECT_EQ(r.ReadText(31, 20), "kivo");
  EXPECT_EQ(w.bytes()[9], 0xC0);  // little-endian: low byte first (-123456 = 0xFFFE1DC0)
  EXPECT_EQ(w.bytes()[12], 0xFF);
}

TEST(RecordIoTest, TextLongerThanTheFieldIsCutToItsCapacity) {
  RecordWriter w(32);
  // Capacity 20 keeps the first 20 of the 25 letters. The next field starts at 21 because the
  // first one takes a length byte plus 20.
  w.WriteShortString(0, 20, "abcdefghijklmnopqrstuvwxy");  // 25 bytes
  w.WriteShortString(21, 8, "");
  EXPECT_EQ(w.bytes()[0], 20);
  RecordReader r(w.bytes());
  EXPECT_EQ(r.ReadText(0, 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(r.ReadShortString(21, 8), ShortString::Of(""));
}

TEST(RecordIoTest, LengthByteAboveTheCapacityIsReadAsTheCapacity) {
  RecordWriter w(20);
  // Length byte 200 claims more than the 8-byte capacity. The reader must stop at 8 bytes yet
  // still report 200 as the raw length byte.
  w.WriteRawShortString(0, 8, 200, "ABCDEFGH");
  w.WriteBytes(9, "ZZZZ", 4);  // the next field must not leak into the text
  RecordReader r(w.bytes());
  const ShortString s = r.ReadShortString(0, 8);
  EXPECT_EQ(s.text, "ABCDEFGH");
  EXPECT_EQ(s.length_byte, 200);
}

TEST(RecordIoTest, ShortStringsMatchOnlyWithTheSameLengthByteAndText) {
  struct Case {
    std::uint8_t length_byte;
    const char* bytes;
    bool is_loginmsg;
  };
  // A 9-byte buffer is exactly one length byte plus capacity 8, so each case fills the field with
  // no spare byte.
  const Case cases[] = {
      {8, "LOGINMSG", true},
      {7, "LOGINMSG", false},  // 7 followed by "LOGINMS" plus a stray byte
      {7, "LOGINMS", false},
      {9, "LOGINMSG", false},
      {8, "LOGINMSX", false},
      {8, "loginmsg", false},
  };
  for (const Case& c : cases) {
    RecordWriter w(9);
    w.WriteRawShortString(0, 8, c.length_byte, c.bytes);
    EXPECT_EQ(RecordReader(w.bytes()).ShortStringIs(0, 8, "LOGINMSG"), c.is_loginmsg)
        << int(c.length_byte) << " " << c.bytes;
  }
}

TEST(RecordIoTest, ShortStringIsAgreesWithComparingTheReadShortString) {
  // The comparison that dispatch runs on every record must say exactly what
  // comparing the short string as read would say, in every corner.
  const std::string tags[] = {"", "A", "PEXTODAY", "PEXTODA", "PEXTODAYX", std::string(300, 'Q')};
  const std::uint8_t length_bytes[] = {0, 1, 7, 8, 9, 200, 255};
  const std::string texts[] = {"", "PEXTODAY", "PEXTODAX", std::string(260, 'Q')};
  // Buffer sizes cover no room at all, exactly capacity (one byte short of length byte plus text),
  // capacity + 1 (an exact fit) and a roomy 300.
  for (const std::size_t capacity : {std::size_t{0}, std::size_t{8}, std::size_t{255}}) {
    for (const std::size_t size : {std::size_t{0}, capacity, capacity + 1, std::size_t{300}}) {
      for (const std::uint8_t length_byte : length_bytes) {
        for (const std::string& text : texts) {
          RecordWriter w(size);
          w.WriteRawShortString(0, capacity, length_byte, text);
          const RecordReader r(w.bytes());
          for (const std::string& tag : tags) {
            EXPECT_EQ(r.ShortStringIs(0, capacity, tag), r.ReadShortString(0, capacity) == ShortString::Of(tag))
                << capacity << " " << size << " " << int(length_byte) << " " << text.size() << " " << tag.size();
          }
        }
      }
    }
  }
}

TEST(RecordIoTest, FieldsPastTheEndReadAsEmptyAndWritesAreDropped) {
  RecordWriter w(10);
  // Each write below reaches past the 10-byte buffer, so every byte must stay zero afterwards.
  w.WriteInt32(8, 0x01020304);             // 2 bytes short
  w.WriteShortString(5, 8, "XYZ");         // needs 9 bytes, 5 left
  w.WriteExtended(1, 1.0);                 // needs 10 bytes, 9 left
  // size_t(-2) + 4 wraps to 2, which a plain end check on offset plus width would accept.
  w.WriteInt32(std::size_t(-2), 7);        // offset overflowing size_t arithmetic
  for (std::uint8_t b : w.bytes()) EXPECT_EQ(b, 0);

  // In an all-0xFF buffer any read that succeeds shows up as nonzero, so each zero below can only
  // come from the range rule.
  const std::vector<std::uint8_t> bytes(10, 0xFF);
  RecordReader r(bytes);
  // 7 + 4 = 11, 3 + 8 = 11, 1 + 10 = 11 and 2 + 9 = 11 each pass the 10-byte end.
  EXPECT_EQ(r.ReadInt32(7), 0);
  EXPECT_EQ(r.ReadDouble(3), 0.0);
  EXPECT_EQ(r.ReadExtended(1), 0.0);
  EXPECT_EQ(r.ReadShortString(2, 8), ShortString{});
  EXPECT_EQ(r.ReadInt32(std::size_t(-1)), 0);
  EXPECT_EQ(r.ReadInt32(6), -1);  // the last whole field still reads
}

TEST(RecordIoTest, NonFiniteRealsSurviveTheWire) {
  RecordWriter w(30);
  w.WriteExtended(0, std::numeric_limits<double>::quiet_NaN());
  w.WriteExtended(10, -std::numeric_limits<double>::infinity());
  w.WriteDouble(20, std::numeric_limits<double>::infinity());
  RecordReader r(w.bytes());
  EXPECT_TRUE(std::isnan(r.ReadExtended(0)));
  EXPECT_EQ(r.ReadExtended(10), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.ReadDouble(20), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace pex
