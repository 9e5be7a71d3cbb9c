#pragma once

#include <algorithm>
#include <cstdint>

namespace pex {

// A 24-bit colour, held as a Windows colour value $00BBGGRR: red in the low
// byte, green in the middle, blue in the third byte. The service's program
// writes its colours this way (the header colour is $966464, that is
// RGB(100, 100, 150)), so such values can be copied into code as they stand.
// Toolkits that want $RRGGBB get it from Rgb24().
class Color {
 public:
  // Black.
  constexpr Color() = default;

  // From a Windows colour value $00BBGGRR. The high byte is dropped.
  static constexpr Color FromBgr(std::uint32_t value) { return Color(value & 0xFFFFFFu); }

  // From red, green and blue; each is clamped to 0..255.
  static constexpr Color Rgb(int red, int green, int blue) {
    return Color(static_cast<std::uint32_t>(Clamp(red)) |
                 static_cast<std::uint32_t>(Clamp(green)) << 8 |
                 static_cast<std::uint32_t>(Clamp(blue)) << 16);
  }

  constexpr int red() const { return static_cast<int>(bgr_ & 0xFFu); }
  constexpr int green() const { return static_cast<int>((bgr_ >> 8) & 0xFFu); }
  constexpr int blue() const { return static_cast<int>((bgr_ >> 16) & 0xFFu); }

  // The Windows colour value $00BBGGRR.
  constexpr std::uint32_t bgr() const { return bgr_; }
  // The same colour as $00RRGGBB, the order of QColor::fromRgb(QRgb) and of HTML.
  constexpr std::uint32_t Rgb24() const {
    return static_cast<std::uint32_t>(red()) << 16 | static_cast<std::uint32_t>(green()) << 8 |
           static_cast<std::uint32_t>(blue());
  }

  friend constexpr bool operator==(Color a, Color b) { return a.bgr_ == b.bgr_; }

 private:
  constexpr explicit Color(std::uint32_t bgr) : bgr_(bgr) {}
  static constexpr int Clamp(int v) { return std::clamp(v, 0, 255); }

  std::uint32_t bgr_ = 0;
};

inline constexpr Color kBlack = Color::Rgb(0, 0, 0);
inline constexpr Color kWhite = Color::Rgb(255, 255, 255);

}  // namespace pex
