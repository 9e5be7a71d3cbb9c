/*
 * Cuts text to 255 bytes and stores that count as the length byte.
 */
#include "core/short_string.h"

#include <algorithm>

namespace pex {

ShortString ShortString::Of(std::string_view text) {
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  return ShortString{static_cast<std::uint8_t>(n), std::string(text.substr(0, n))};
}

}  // namespace pex
