#include "core/extended_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

// Below a double's normal range the 64-bit significand must be rounded once,
// straight to the denormal's precision: rounding it to 53 bits first and
// then again can land one unit off. Found by the extended-real fuzz target.
TEST(ExtendedRealTest, ValuesInTheDenormalRangeRoundOnceToTheNearest) {
  // Significand 0xFF000000803C0B02, exponent 0x3C00: the dropped bits lie
  // above half a unit, so the result rounds up.
  EXPECT_EQ(ExtendedToDouble(Bytes({0x02, 0x0B, 0x3C, 0x80, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x3C})),
            0x0.ff000000803c1p-1022);
  // Significand 2^63 + 2^20 + (2^19 - 1), exponent 0x3BF8 (2^-1094 per unit):
  // 20 bits are dropped and they are just below half, so the result rounds
  // down to (2^43 + 1) units of 2^-1074, although a first rounding to 53 bits
  // would make them exactly half and the tie would then go up to the even 2^43 + 2.
  const std::uint64_t significand = (1ULL << 63) | (1ULL << 20) | ((1ULL << 19) - 1);
  ExtendedBytes raw{};
  for (int i = 0; i < 8; ++i) raw[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  raw[8] = 0xF8;
  raw[9] = 0x3B;
  EXPECT_EQ(ExtendedToDouble(raw), std::ldexp(static_cast<double>((1ULL << 43) + 1), -1074));
  raw[9] |= 0x80;
  EXPECT_EQ(ExtendedToDouble(raw), -std::ldexp(static_cast<double>((1ULL << 43) + 1), -1074));
  // Exactly half a unit goes to the even neighbour: 2^-1075 (exponent
  // 0x3BCC) is half of the smallest denormal and rounds to zero, 1.5 * 2^-1074
  // (exponent 0x3BCD) rounds to two units.
  EXPECT_EQ(ExtendedToDouble(Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCC, 0x3B})), 0.0);
  EXPECT_EQ(ExtendedToDouble(Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xCD, 0x3B})),
            2 * std::numeric_limits<double>::denorm_min());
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
