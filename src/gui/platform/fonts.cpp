/*
 * Builds QFonts of the two Korean design families in pixel or point sizes, always antialiased
 * where possible. It also registers substitute families for each name, so the design's family
 * names still resolve on desktops that lack those fonts.
 */
#include "gui/platform/fonts.h"

#include <QStringList>

namespace pex {
namespace {

const QString kGulim = QStringLiteral("굴림");
const QString kGulimChe = QStringLiteral("굴림체");

QFont Make(const QString& family, bool bold) {
  QFont font(family);
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

// Substitutes are tried in list order when the named family is not installed. Call this before the
// fonts are first used.
void InstallKoreanFontSubstitutes() {
  QFont::insertSubstitutions(kGulim, QStringList{QStringLiteral("NanumGothic"), QStringLiteral("Gulim")});
  QFont::insertSubstitutions(kGulimChe,
                             QStringList{QStringLiteral("NanumGothicCoding"), QStringLiteral("GulimChe")});
}

QFont GulimPixels(int pixel_size, bool bold) {
  QFont font = Make(kGulim, bold);
  font.setPixelSize(pixel_size);
  return font;
}

QFont GulimChePixels(int pixel_size, bool bold) {
  QFont font = Make(kGulimChe, bold);
  font.setPixelSize(pixel_size);
  return font;
}

QFont GulimPoints(int point_size, bool bold) {
  QFont font = Make(kGulim, bold);
  font.setPointSize(point_size);
  return font;
}

}  // namespace pex
