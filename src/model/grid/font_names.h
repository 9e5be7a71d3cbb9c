#pragma once

#include <string>
#include <string_view>

namespace pex {

// The installed font family that shows a font name of the program. The
// Windows Korean fonts are not installed here: "굴림" (Gulim) is shown with
// NanumGothic and "굴림체" (GulimChe, the fixed-pitch cut) with
// NanumGothicCoding; the English names map the same way, without regard to
// case. Any other name, the empty one included, is returned unchanged.
std::string DisplayFontFamily(std::string_view name);

}  // namespace pex
