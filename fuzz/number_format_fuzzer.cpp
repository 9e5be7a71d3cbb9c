// FormatNumber with any value and any pattern. Beyond not crashing, the text
// must have the pattern's shape (sign, prefix, digits, separators, decimals,
// suffix) and, read back as a number, lie within half a unit of the last
// decimal shown of the value.
//
// Input: 8 bytes of a double (little-endian), then the pattern.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/number_format.h"
#include "fuzz_input.h"
#include "fuzz_support.h"

namespace pex::fuzz {
namespace {

bool IsPlaceholder(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pattern as its description reads: text before the first run of
// placeholders, the run, and the text after it.
struct Shape {
  std::string_view prefix;
  std::string_view suffix;
  int min_integer_digits = 0;
  bool thousands = false;
  int min_decimals = 0;
  int max_decimals = 0;
};

Shape ShapeOf(std::string_view pattern) {
  Shape s;
  std::size_t begin = 0;
  while (begin < pattern.size() && !IsPlaceholder(pattern[begin])) ++begin;
  std::size_t end = begin;
  while (end < pattern.size() && IsPlaceholder(pattern[end])) ++end;
  s.prefix = pattern.substr(0, begin);
  s.suffix = pattern.substr(end);
  const std::string_view run = pattern.substr(begin, end - begin);
  const std::size_t point = run.find('.');
  const std::string_view integer = run.substr(0, point);
  for (char c : integer) {
    if (c == '0') ++s.min_integer_digits;
    if (c == ',') s.thousands = true;
  }
  if (point != std::string_view::npos) {
    for (char c : run.substr(point + 1)) {
      if (c == '0') s.min_decimals = ++s.max_decimals;
      if (c == '#') ++s.max_decimals;
    }
  }
  return s;
}

// Checks the digits between prefix and suffix; returns them without separators.
std::string CheckBody(std::string_view body, const Shape& shape) {
  const std::size_t point = body.find('.');
  const std::string_view integer = body.substr(0, point);
  std::string plain;
  int digits = 0;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    const char c = integer[i];
    if (c == ',') {
      FUZZ_CHECK(shape.thousands);
      FUZZ_CHECK(i > 0 && (integer.size() - i) % 4 == 0);  // a comma before each group of three
      continue;
    }
    FUZZ_CHECK(IsDigit(c));
    if (shape.thousands && integer.size() - i > 3) FUZZ_CHECK((integer.size() - i) % 4 != 0);
    plain.push_back(c);
    ++digits;
  }
  FUZZ_CHECK(digits >= shape.min_integer_digits);
  // No leading zero beyond those the pattern asks for.
  if (digits > shape.min_integer_digits) FUZZ_CHECK(plain.front() != '0');
  if (point != std::string_view::npos) {
    const std::string_view decimals = body.substr(point + 1);
    FUZZ_CHECK(!decimals.empty());
    for (char c : decimals) FUZZ_CHECK(IsDigit(c));
    FUZZ_CHECK(static_cast<int>(decimals.size()) >= shape.min_decimals);
    FUZZ_CHECK(static_cast<int>(decimals.size()) <= shape.max_decimals);
    if (static_cast<int>(decimals.size()) > shape.min_decimals) FUZZ_CHECK(decimals.back() != '0');
    plain.append(".").append(decimals);
  } else {
    FUZZ_CHECK(shape.min_decimals == 0);
  }
  return plain;
}

bool AllZero(std::string_view digits) {
  return digits.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  if (size < kNumberValueSize) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const std::string_view pattern(reinterpret_cast<const char*>(data) + kNumberValueSize,
                                 size - kNumberValueSize);

  const std::string text = FormatNumber(value, pattern);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(text.empty());
    return 0;
  }
  const Shape shape = ShapeOf(pattern);
  std::string_view rest = text;
  FUZZ_CHECK(rest.ends_with(shape.suffix));
  rest.remove_suffix(shape.suffix.size());

  // A minus sign only in front of a negative value that does not round to zero.
  std::string plain;
  const std::string signed_prefix = "-" + std::string(shape.prefix);
  bool minus = false;
  if (value < 0 && rest.starts_with(signed_prefix)) {
    const std::string_view body = rest.substr(signed_prefix.size());
    // Taken as signed only if the rest then has the shape of a number.
    const std::size_t bad = body.find_first_not_of("0123456789,.");
    if (bad == std::string_view::npos) {
      plain = CheckBody(body, shape);
      minus = !AllZero(plain);
    }
  }
  if (!minus) {
    FUZZ_CHECK(rest.starts_with(shape.prefix));
    plain = CheckBody(rest.substr(shape.prefix.size()), shape);
    if (value < 0) FUZZ_CHECK(AllZero(plain) || plain.empty());
  }

  // Close to the value: half a unit of the last decimal the pattern allows,
  // plus what 15 significant digits of a double leave open. Read back in long
  // double, so that a value rounded up past the largest double stays finite.
  const long double shown = plain.empty() ? 0.0L : std::strtold(plain.c_str(), nullptr);
  const long double magnitude = std::fabs(value);
  const long double tolerance =
      0.5L * std::pow(10.0L, -shape.max_decimals) + 1e-13L * magnitude + 1e-300L;
  FUZZ_CHECK(std::fabs(shown - magnitude) <= tolerance);
  return 0;
}
