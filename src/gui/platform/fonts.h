#pragma once

#include <QFont>

namespace pex {

// The window design names the Windows fonts "굴림" and "굴림체"; here NanumGothic
// and NanumGothicCoding stand in for them.
void InstallKoreanFontSubstitutes();

QFont GulimPixels(int pixel_size, bool bold = false);
QFont GulimChePixels(int pixel_size, bool bold = false);
QFont GulimPoints(int point_size, bool bold = false);

}  // namespace pex
