#include "core/extended_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pex {
namespace {

ExtendedBytes Bytes(std::initializer_list<int> values) {
  ExtendedBytes raw{};
  int i = 0;
  for (int v : values) raw[i++] = static_cast<std::uint8_t>(v);
  return raw;
}

TEST(ExtendedRealTest, KnownEncodings) {
  struct Case {
    double value;
    ExtendedBytes raw;
  };
  const Case cases[] = {
      {1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {-1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF})},
      {2.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x40})},
      {0.5, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F})},
      {3.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40})},
      {10500.0, Bytes({0, 0, 0, 0, 0, 0, 0x10, 0xA4, 0x0C, 0x40})},
      {0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {std::numeric_limits<double>::infinity(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
      {-std::numeric_limits<double>::infinity(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleToExtended(c.value), c.raw) << c.value;
    EXPECT_EQ(ExtendedToDouble(c.raw), c.value) << c.value;
  }
}

TEST(ExtendedRealTest, EveryKindOfDoubleSurvivesTheRoundTrip) {
  const double values[] = {
      -0.0, 1.0 / 3.0, -123456.789, 1e300, -1e-300,
      std::numeric_limits<double>::min(),         // smallest normal
      std::numeric_limits<double>::denorm_min(),  // smallest denormal
      std::numeric_limits<double>::max(), 31.0, -31.0000001,
  };
  for (double v : values) {
    const double back = ExtendedToDouble(DoubleToExtended(v));
    EXPECT_EQ(back, v) << v;
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::nan("")))));
}

TEST(ExtendedRealTest, ValuesOutsideADoublesRangeSaturate) {
  // Largest finite extended (exponent 0x7FFE): beyond any double.
  EXPECT_EQ(ExtendedToDouble(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F})),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(ExtendedToDouble(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF})),
            -std::numeric_limits<double>::infinity());
  // Extended denormal (exponent 0) and the smallest normal: far below a double's range.
  EXPECT_EQ(ExtendedToDouble(Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00})), 0.0);
  EXPECT_EQ(ExtendedToDouble(Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00})), 0.0);
}

TEST(ExtendedRealTest, NaNPatternsDecodeAsNaN) {
  // Quiet NaN, signalling NaN, the x87 "indefinite" and a pseudo-NaN without integer bit.
  const ExtendedBytes nans[] = {
      Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}),
      Bytes({1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}),
      Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}),
      Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x7F}),
  };
  for (const ExtendedBytes& raw : nans) EXPECT_TRUE(std::isnan(ExtendedToDouble(raw)));
}

}  // namespace
}  // namespace pex
