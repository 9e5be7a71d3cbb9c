#include "core/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pex {
namespace {

bool IsPlaceholder(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

struct Pattern {
  std::string_view prefix;
  std::string_view suffix;
  int min_integer_digits = 0;
  bool thousands = false;
  int min_decimals = 0;
  int max_decimals = 0;
};

Pattern Parse(std::string_view pattern) {
  Pattern p;
  std::size_t begin = 0;
  while (begin < pattern.size() && !IsPlaceholder(pattern[begin])) ++begin;
  std::size_t end = begin;
  while (end < pattern.size() && IsPlaceholder(pattern[end])) ++end;
  p.prefix = pattern.substr(0, begin);
  p.suffix = pattern.substr(end);

  bool in_decimals = false;
  for (char c : pattern.substr(begin, end - begin)) {
    if (c == '.') {
      in_decimals = true;
    } else if (!in_decimals) {
      if (c == '0') ++p.min_integer_digits;
      if (c == ',') p.thousands = true;
    } else if (c == '0' || c == '#') {
      ++p.max_decimals;
      if (c == '0') p.min_decimals = p.max_decimals;
    }
  }
  return p;
}

// The magnitude as decimal digits rounded half away from zero to `decimals`
// places: returns the digits and sets `point` to how many of them stand before
// the decimal point (after padding, always at least 0).
std::string RoundedDigits(double magnitude, int decimals, int& point) {
  // 15 significant digits: what a double holds reliably, so that 1.005 is
  // treated as the decimal 1.005 a user typed and not its binary neighbour.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
  std::string digits;
  const char* c = buffer;
  for (; *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') digits.push_back(*c);
  }
  point = std::atoi(c + 1) + 1;

  const int keep = point + decimals;
  if (keep < 0) {
    point = 0;
    return std::string(decimals, '0');
  }
  if (keep < static_cast<int>(digits.size())) {
    const bool round_up = digits[keep] >= '5';
    digits.resize(keep);
    if (round_up) {
      int i = keep - 1;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  // Pad so that the digits span from the decimal point's left to `decimals`.
  if (point < 0) {
    digits.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const std::size_t wanted = static_cast<std::size_t>(point + decimals);
  if (digits.size() < wanted) digits.append(wanted - digits.size(), '0');
  return digits;
}

std::string GroupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return {};
  const Pattern p = Parse(pattern);

  int point = 0;
  const std::string digits = RoundedDigits(std::fabs(value), p.max_decimals, point);
  std::string integer = digits.substr(0, point);
  std::string decimals = digits.substr(point);

  const std::size_t first_nonzero = integer.find_first_not_of('0');
  integer.erase(0, first_nonzero == std::string::npos ? integer.size() : first_nonzero);
  if (static_cast<int>(integer.size()) < p.min_integer_digits) {
    integer.insert(0, p.min_integer_digits - integer.size(), '0');
  }
  while (static_cast<int>(decimals.size()) > p.min_decimals && decimals.back() == '0') {
    decimals.pop_back();
  }

  const bool is_zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (value < 0 && !is_zero) out.push_back('-');
  out.append(p.prefix);
  out.append(p.thousands ? GroupThousands(integer) : integer);
  if (!decimals.empty()) out.append(".").append(decimals);
  out.append(p.suffix);
  return out;
}

}  // namespace pex
