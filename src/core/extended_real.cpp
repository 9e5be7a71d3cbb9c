#include "core/extended_real.h"

#include <bit>
#include <cmath>
#include <limits>

namespace pex {
namespace {

constexpr int kExponentBias = 16383;
constexpr int kMaxExponent = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;
constexpr std::uint64_t kQuietBit = 0x4000000000000000ULL;
constexpr int kDoubleMinNormalExponent = -1022;
constexpr int kDoubleDenormalScale = -1074;  // the smallest denormal is 2^-1074

// significand * 2^scale for a value below a double's normal range, rounded
// once to the nearest multiple of 2^-1074 (ties to even). Rounding the
// significand to 53 bits first and letting ldexp round again could be one
// unit off.
double RoundIntoDenormals(std::uint64_t significand, int scale) {
  const int drop = kDoubleDenormalScale - scale;  // low bits below the smallest denormal
  if (drop <= 0) return std::ldexp(static_cast<double>(significand), scale);  // exact
  if (drop > 64) return 0.0;  // below half the smallest denormal
  const std::uint64_t kept = drop == 64 ? 0 : significand >> drop;
  const std::uint64_t rest = drop == 64 ? significand : significand & ((1ULL << drop) - 1);
  const std::uint64_t half = 1ULL << (drop - 1);
  const std::uint64_t units = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
  return std::ldexp(static_cast<double>(units), kDoubleDenormalScale);  // units <= 2^52: exact
}

}  // namespace

double ExtendedToDouble(const ExtendedBytes& raw) {
  std::uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | raw[i];
  const unsigned sign_and_exponent = raw[8] | (raw[9] << 8);
  const bool negative = (sign_and_exponent & 0x8000) != 0;
  const int exponent = static_cast<int>(sign_and_exponent & 0x7FFF);

  double magnitude;
  if (exponent == kMaxExponent) {
    magnitude = (significand & ~kIntegerBit) == 0 ? std::numeric_limits<double>::infinity()
                                                  : std::numeric_limits<double>::quiet_NaN();
  } else {
    // Denormals share the exponent of the smallest normal number.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kExponentBias;
    const int scale = unbiased - 63;  // the value is significand * 2^scale
    const int leading = std::bit_width(significand) - 1 + scale;  // exponent of the top bit
    if (significand != 0 && leading < kDoubleMinNormalExponent) {
      magnitude = RoundIntoDenormals(significand, scale);
    } else {
      // One rounding to 53 bits; ldexp is then exact, or saturates to infinity.
      magnitude = std::ldexp(static_cast<double>(significand), scale);
    }
  }
  return negative ? -magnitude : magnitude;
}

ExtendedBytes DoubleToExtended(double value) {
  std::uint64_t significand = 0;
  unsigned exponent = 0;
  if (std::isnan(value)) {
    significand = kIntegerBit | kQuietBit;
    exponent = kMaxExponent;
  } else if (std::isinf(value)) {
    significand = kIntegerBit;
    exponent = kMaxExponent;
  } else if (value != 0.0) {
    int e = 0;
    const double fraction = std::frexp(std::fabs(value), &e);  // in [0.5, 1)
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = static_cast<unsigned>(e - 1 + kExponentBias);
  }
  const unsigned sign_and_exponent = (std::signbit(value) ? 0x8000u : 0u) | exponent;

  ExtendedBytes raw{};
  for (int i = 0; i < 8; ++i) raw[i] = static_cast<std::uint8_t>(significand >> (8 * i));
  raw[8] = static_cast<std::uint8_t>(sign_and_exponent & 0xFF);
  raw[9] = static_cast<std::uint8_t>(sign_and_exponent >> 8);
  return raw;
}

}  // namespace pex
