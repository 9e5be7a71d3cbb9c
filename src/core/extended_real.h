#pragma once

#include <array>
#include <cstdint>

namespace pex {

// The 10 bytes of an 80-bit x87 extended real, little-endian: 64-bit
// significand with explicit integer bit, then sign and 15-bit exponent.
using ExtendedBytes = std::array<std::uint8_t, 10>;

// Converts to the nearest double. Zero, denormals, infinities and NaN keep
// their meaning; a value beyond a double's range becomes an infinity of the
// same sign and a value below it becomes zero. Never fails.
double ExtendedToDouble(const ExtendedBytes& raw);

// Converts exactly (every double is representable as an extended real).
// NaN becomes a quiet NaN with the same sign.
ExtendedBytes DoubleToExtended(double value);

}  // namespace pex
