#pragma once

#include <string>
#include <string_view>

namespace pex {

// Formats `value` with a number pattern such as "#,##0.00   " or "#,##0 억 ":
// "0" is a mandatory digit, "#" an optional one, "," in the integer part asks
// for thousands separators, "." starts the decimals. The value is rounded half
// away from zero to the decimals the pattern shows, a minus sign precedes a
// negative result, and the characters before and after the digit placeholders
// are copied unchanged. A value that is NaN or infinite gives the empty text.
std::string FormatNumber(double value, std::string_view pattern);

}  // namespace pex
