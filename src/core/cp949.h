#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pex {

// CP949 (Korean, the extended Wansung code page) to UTF-8. A byte sequence
// that is not valid CP949 becomes U+FFFD and decoding goes on after it.
std::string Cp949ToUtf8(std::string_view cp949);

// UTF-8 to CP949. A character that CP949 cannot hold, or invalid UTF-8,
// becomes "?".
std::string Utf8ToCp949(std::string_view utf8);

// The length of a UTF-8 text counted in CP949 bytes (a Korean syllable is 2).
std::size_t Cp949Length(std::string_view utf8);

}  // namespace pex
