#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pex {

// A text field of fixed capacity as it stands in a record: the length byte as
// received and the text bytes (CP949). The text never holds more than the
// field's capacity, even when the length byte claims more.
struct ShortString {
  std::uint8_t length_byte = 0;
  std::string text;

  // A short string as a well-formed writer would produce it for `text`.
  static ShortString Of(std::string_view text);

  // Equal when the length bytes and the text bytes are equal.
  friend bool operator==(const ShortString&, const ShortString&) = default;
};

}  // namespace pex
