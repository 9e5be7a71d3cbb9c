#include "model/grid/cell_properties.h"

#include <algorithm>

namespace pex {

int FontPixelHeight(int points) {
  const int p = std::max(points, 1);
  // Windows rounds points * 96 / 72 to the nearest pixel (MulDiv).
  return (p * 96 + 36) / 72;
}

}  // namespace pex
