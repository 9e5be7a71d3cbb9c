/*
 * Maps the program's Korean font names to installed families. The Hangul names are compared
 * exactly and the Latin ones without regard to ASCII case.
 */
#include "model/grid/font_names.h"

#include <algorithm>
#include <cctype>

namespace pex {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // The bytes are taken as unsigned char, so std::tolower never receives a negative value
           // from a UTF-8 byte.
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

std::string DisplayFontFamily(std::string_view name) {
  if (name == "굴림" || EqualsIgnoringAsciiCase(name, "Gulim")) return "NanumGothic";
  if (name == "굴림체" || EqualsIgnoringAsciiCase(name, "GulimChe")) return "NanumGothicCoding";
  return std::string(name);
}

}  // namespace pex
