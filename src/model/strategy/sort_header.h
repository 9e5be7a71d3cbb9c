#pragma once

#include <array>
#include <string>
#include <string_view>

namespace pex {

inline constexpr std::string_view kDescendingMarker = "▼";  // sort direction 1
inline constexpr std::string_view kAscendingMarker = "▲";   // sort direction -1

// The longest title, in CP949 bytes, that keeps its whole text in front of
// the marker.
inline constexpr std::size_t kSortTitleMaxBytes = 8;

// The header text of the sort column: `title` (UTF-8) cut to its first 8
// bytes when its CP949 form is longer, then "▼" for direction 1 or "▲" for
// any other direction. A cut through a double-byte character leaves U+FFFD
// in its place; a title that CP949 cannot hold is measured with "?" for the
// characters it lacks.
std::string SortHeaderTitle(std::string_view title, int direction);

// The plain titles of the strategy grid's sortable columns 0 to 4.
inline constexpr std::array<std::string_view, 5> kStrategyHeaderTitles = {
    "종목명",    // stock name
    "현재가",    // current price
    "등락율",    // change rate
    "거래대금",  // trading value
    "시가총액",  // market capitalisation
};

// The texts of the strategy grid's header cells 0 to 4 for a sort column and
// direction: the plain titles, the sort column's with its marker. A column
// outside 0..4 gives the plain titles only.
std::array<std::string, 5> StrategyHeaderTexts(int sort_column, int sort_direction);

}  // namespace pex
