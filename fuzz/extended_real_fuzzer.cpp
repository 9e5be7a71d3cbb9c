// The 80-bit extended-real decoder (and its encoder), checked against the
// x87 unit of this machine, whose long double is the same format: for every
// encoding the x87 defines, the decoder must give what the x87's own
// conversion to double gives, rounding included.
//
// Input: 10 bytes of an extended real; the first 8 are also read as a double
// for the encoder.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/extended_real.h"
#include "fuzz_support.h"

static_assert(sizeof(long double) >= 10 && std::numeric_limits<long double>::digits == 64,
              "the oracle needs the x87 extended format as long double");

namespace pex::fuzz {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The encodings the x87 gives a meaning: zero and denormals (exponent 0,
// integer bit clear) and everything with the integer bit set and a nonzero
// exponent. Pseudo-denormals and unnormals are left out.
bool IsCanonical(const ExtendedBytes& raw) {
  const unsigned exponent = (raw[8] | (raw[9] << 8)) & 0x7FFF;
  const bool integer_bit = (raw[7] & 0x80) != 0;
  return exponent == 0 ? !integer_bit : integer_bit;
}

double X87ToDouble(const ExtendedBytes& raw) {
  long double value = 0;
  std::memcpy(&value, raw.data(), raw.size());
  return static_cast<double>(value);
}

ExtendedBytes X87FromDouble(double value) {
  const long double wide = value;
  ExtendedBytes raw{};
  std::memcpy(raw.data(), &wide, raw.size());
  return raw;
}

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  if (size < sizeof(ExtendedBytes)) return 0;
  ExtendedBytes raw{};
  std::memcpy(raw.data(), data, raw.size());

  const double decoded = ExtendedToDouble(raw);
  const bool negative = (raw[9] & 0x80) != 0;
  FUZZ_CHECK(std::signbit(decoded) == negative || std::isnan(decoded));
  if (IsCanonical(raw)) {
    const double expected = X87ToDouble(raw);
    if (std::isnan(expected)) {
      FUZZ_CHECK(std::isnan(decoded));
    } else {
      FUZZ_CHECK(SameBits(decoded, expected));
    }
  }

  // Every double survives the trip out and back, bit for bit (NaN as a NaN
  // of the same sign), and is encoded as the x87 encodes it.
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const ExtendedBytes encoded = DoubleToExtended(value);
  const double back = ExtendedToDouble(encoded);
  if (std::isnan(value)) {
    FUZZ_CHECK(std::isnan(back) && std::signbit(back) == std::signbit(value));
  } else {
    FUZZ_CHECK(SameBits(back, value));
    FUZZ_CHECK(encoded == X87FromDouble(value));
  }
  return 0;
}
