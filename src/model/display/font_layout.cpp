#include "model/display/font_layout.h"

namespace pex {

const FontLayout& LayoutForFontChoice(int item_index) {
  if (item_index == 1) return kMediumLayout;
  if (item_index == 2) return kLargeLayout;
  return kSmallLayout;
}

const FontLayout& LayoutForUnfold(int item_index) {
  if (item_index == 0) return kSmallLayout;
  if (item_index == 1) return kMediumLayout;
  return kLargeLayout;
}

}  // namespace pex
