/*
 * Builds the header texts of the strategy grid's five columns and marks the sort column with a
 * direction arrow. The sort column's title is first cut to a fixed length in CP949 bytes.
 */
#include "model/strategy/sort_header.h"

#include "core/cp949.h"

namespace pex {

std::string SortHeaderTitle(std::string_view title, int direction) {
  std::string text(title);
  // The length is measured in CP949 bytes, not UTF-8. "거래대금" is 12 UTF-8 bytes but 8 CP949 bytes,
  // so it stays whole.
  std::string cp949 = Utf8ToCp949(title);
  if (cp949.size() > kSortTitleMaxBytes) {
    cp949.resize(kSortTitleMaxBytes);
    // Only a cut title is converted back; an uncut title keeps its original UTF-8 text.
    text = Cp949ToUtf8(cp949);
  }
  // Only 1 gives the descending marker; 0, -1 or any other value gives the ascending one.
  text += direction == 1 ? kDescendingMarker : kAscendingMarker;
  return text;
}

std::array<std::string, 5> StrategyHeaderTexts(int sort_column, int sort_direction) {
  std::array<std::string, 5> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(kStrategyHeaderTitles[i]);
  if (sort_column >= 0 && sort_column < static_cast<int>(texts.size())) {
    const auto i = static_cast<std::size_t>(sort_column);
    texts[i] = SortHeaderTitle(kStrategyHeaderTitles[i], sort_direction);
  }
  return texts;
}

}  // namespace pex
