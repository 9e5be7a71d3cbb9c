/*
 * Tests FormatNumber, which renders a double through a pattern such as "#,##0.00   ". Commas group
 * thousands, 0 forces a digit, # shows one only when needed, and the text after the digits is
 * copied through. The cases cover the grids' patterns, rounding half away from zero, negative
 * values that round to zero, non-finite input and extreme magnitudes.
 */
#include "core/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace pex {
namespace {

struct Case {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(NumberFormatTest, PatternsOfTheGrids) {
  // Unit values are scaled before formatting: 123456 * 0.01 = 1234.56 rounds to 1,235 억, and
  // 1234567 * 0.000001 = 1.234567 shows as 1 조 under a pattern with no decimals.
  const Case cases[] = {
      // Prices and rates.
      {12345, "#,##0   ", "12,345   "},
      {0, "#,##0   ", "0   "},
      {1.5, "#,##0.00   ", "1.50   "},
      {-2.25, "#,##0.00   ", "-2.25   "},
      {0, "#,##0.00   ", "0.00   "},
      {1234567.891, "#,##0.00   ", "1,234,567.89   "},
      // Optional digits: zero shows no digits at all.
      {0, "#,###  ", "  "},
      {0, "#,###   ", "   "},
      {0.4, "#,###  ", "  "},
      {51200, "#,###  ", "51,200  "},
      {999, "#,###   ", "999   "},
      {1000, "#,###   ", "1,000   "},
      // Trading value in hundreds of millions and trillions of won.
      {1000000 * 0.01, "#,##0 억 ", "10,000 억 "},
      {1500000 * 0.000001, "#,##0.0 조 ", "1.5 조 "},
      {123456 * 0.01, "#,##0 억 ", "1,235 억 "},
      {1234567 * 0.000001, "#,##0 조 ", "1 조 "},
      // Market capitalisation.
      {9999, "#,##0 억 ", "9,999 억 "},
      {12345 * 0.0001, "#,##0 조 ", "1 조 "},
      // Dates and times padded to six digits.
      {93005, "000000", "093005"},
      {240115, "000000", "240115"},
      {0, "000000", "000000"},
      {7, "#,##0", "7"},
      {-1234, "#,##0", "-1,234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << c.value << " with \"" << c.pattern << "\"";
  }
}

// 1.005 and 2.675 are held as doubles just below the half, yet the expected results round them up.
// 9.995 carries into a new digit as 10.00, and 0.05 with one decimal gives 0.1.
TEST(NumberFormatTest, RoundsHalfAwayFromZero) {
  const Case cases[] = {
      {0.5, "#,##0", "1"},       {1.5, "#,##0", "2"},         {2.5, "#,##0", "3"},
      {-0.5, "#,##0", "-1"},     {-2.5, "#,##0", "-3"},       {1.005, "#,##0.00", "1.01"},
      {-1.005, "#,##0.00", "-1.01"}, {2.675, "0.00", "2.68"}, {999.5, "#,##0", "1,000"},
      {9.995, "#,##0.00   ", "10.00   "}, {0.04, "#,##0.0 조 ", "0.0 조 "},
      {0.05, "#,##0.0 조 ", "0.1 조 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected)
        << c.value << " with \"" << c.pattern << "\"";
  }
}

// A result that rounds to zero prints with no minus sign, -0.0 included; under an all-optional
// pattern it prints no digits at all.
TEST(NumberFormatTest, NegativeValuesThatRoundToZeroLoseTheirSign) {
  EXPECT_EQ(FormatNumber(-0.001, "#,##0.00   "), "0.00   ");
  EXPECT_EQ(FormatNumber(-0.4, "#,###  "), "  ");
  EXPECT_EQ(FormatNumber(-0.0, "#,##0"), "0");
}

// NaN and both infinities give an empty string, and the pattern's trailing text is dropped too.
TEST(NumberFormatTest, ValuesThatAreNotFiniteGiveEmptyText) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "#,##0   "), "");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "#,##0.00   "), "");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "000000"), "");
}

// 1e20 prints every integer digit with grouping, and 1e-300 and the smallest denormal round to
// zero. The largest double prints all 309 of its integer digits, with no exponent notation.
TEST(NumberFormatTest, ExtremeFiniteValuesStillFormat) {
  const std::string huge = FormatNumber(1e20, "#,##0");
  EXPECT_EQ(huge, "100,000,000,000,000,000,000");
  EXPECT_EQ(FormatNumber(1e-300, "#,##0.00"), "0.00");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::denorm_min(), "#,###"), "");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::max(), "0").size(), 309u);
}

}  // namespace
}  // namespace pex
