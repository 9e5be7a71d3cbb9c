#pragma once

#include <string>
#include <string_view>

namespace pex {

// Removes the characters with codes 0 to 32 at both ends. Works on CP949 and
// UTF-8 alike, since neither uses those codes inside a multi-byte character.
std::string Trim(std::string_view text);

// Compares byte by byte as unsigned values; a prefix sorts before the longer text.
int CompareBytes(std::string_view a, std::string_view b);

}  // namespace pex
