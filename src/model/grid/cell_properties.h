#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/color.h"

namespace pex {

// Horizontal placement of a cell's text. The codes are those the window
// design stores; kDefault means "not set here", and where nothing sets an
// alignment the text is placed left.
enum class CellAlign : std::uint8_t { kRight = 0, kLeft = 1, kCenter = 2, kDefault = 3 };

// Layout of a cell's text. kNone draws the text as it is, breaking lines only
// at line breaks in the text; kWordWrap wraps at word boundaries within the
// cell width; kEllipsis keeps one line and cuts it with "..." at the end.
// kDefault means "not set here" and counts as kNone where nothing sets a mode.
enum class CellWrap : std::uint8_t { kNone = 0, kWordWrap = 1, kEllipsis = 2, kDefault = 3 };

// Style bits of a CellFont, combined with |.
enum FontStyle : std::uint8_t {
  kFontRegular = 0,
  kFontBold = 1 << 0,
  kFontItalic = 1 << 1,
  kFontUnderline = 1 << 2,
  kFontStrikeOut = 1 << 3,
};

// A font as the grid model knows it: the name the program asks for (such as
// "굴림"), the size in points, the style bits and the text colour.
struct CellFont {
  std::string name = "굴림";
  int size = 9;
  std::uint8_t style = kFontRegular;
  Color color = kBlack;

  friend bool operator==(const CellFont&, const CellFont&) = default;
};

// Character height in pixels of a font of `points` on a 96-dpi screen, rounded
// as Windows does (9 pt gives 12 pixels). Sizes below 1 point count as 1.
int FontPixelHeight(int points);

// What one property set holds. Each part is optional: an absent font or
// brush, or an alignment or wrap mode of kDefault, leaves the decision to the
// next set in the lookup order.
struct PropertySet {
  std::optional<CellFont> font;
  std::optional<Color> brush;  // the background colour
  CellAlign align = CellAlign::kDefault;
  CellWrap wrap = CellWrap::kDefault;
};

// Everything that decides how one cell is painted, after the lookup: no part
// is left open and the alignment and wrap mode are never kDefault.
struct CellLook {
  CellFont font;
  Color brush = kWhite;
  CellAlign align = CellAlign::kLeft;
  CellWrap wrap = CellWrap::kNone;

  friend bool operator==(const CellLook&, const CellLook&) = default;
};

}  // namespace pex
