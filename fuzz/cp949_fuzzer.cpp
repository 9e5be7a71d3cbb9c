// CP949 conversion both ways with any bytes. Decoding always gives valid
// UTF-8; encoding gives CP949 that decodes and encodes back to itself; text
// that encodes without a replacement comes back unchanged.
//
// Input: the bytes, read once as CP949 and once as UTF-8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp949.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string decoded = Cp949ToUtf8(input);
  FUZZ_CHECK(IsValidUtf8(decoded));
  // Each input byte gives at most one character of up to three bytes.
  FUZZ_CHECK(decoded.size() <= 3 * size);

  const std::string encoded = Utf8ToCp949(input);
  FUZZ_CHECK(encoded.size() <= size);  // no character grows in CP949
  FUZZ_CHECK(Cp949Length(input) == encoded.size());
  const std::string shown = Cp949ToUtf8(encoded);
  FUZZ_CHECK(IsValidUtf8(shown));
  FUZZ_CHECK(Utf8ToCp949(shown) == encoded);

  // Valid UTF-8 that CP949 holds whole (no "?" added) comes back unchanged.
  if (IsValidUtf8(input) &&
      std::count(encoded.begin(), encoded.end(), '?') == std::count(input.begin(), input.end(), '?')) {
    FUZZ_CHECK(shown == input);
  }
  return 0;
}
