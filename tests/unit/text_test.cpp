/*
 * Checks that Trim removes control codes and blanks from both ends while keeping inner blanks,
 * byte 127 and Hangul. It also checks that CompareBytes orders strings by unsigned byte value and
 * then by length.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace pex {
namespace {

TEST(TextTest, TrimRemovesControlCodesAndBlanksAtBothEnds) {
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(" 3.7 \r\n"), "3.7");
  EXPECT_EQ(Trim(std::string("\0\x01\x1F abc \x20\t", 9)), "abc");
  EXPECT_EQ(Trim("a b"), "a b");
  EXPECT_EQ(Trim("\x7F" "x"), "\x7F" "x");  // code 127 is not trimmed
  EXPECT_EQ(Trim(" 가 "), "가");
}

TEST(TextTest, CompareBytesOrdersByUnsignedBytesThenLength) {
  EXPECT_EQ(CompareBytes("3.7", "3.7"), 0);
  EXPECT_GT(CompareBytes("3.8", "3.7"), 0);
  EXPECT_GT(CompareBytes("3.7.1", "3.7"), 0);
  // The order is by bytes, not by number: '1' is below '7', so "3.10" comes first.
  EXPECT_LT(CompareBytes("3.10", "3.7"), 0);
  EXPECT_LT(CompareBytes("", "3.7"), 0);
  EXPECT_GT(CompareBytes("\xB0\xA1", "z"), 0);  // Korean after Latin
}

}  // namespace
}  // namespace pex
