#pragma once

namespace pex {

// The geometry and fonts of the main window for one font-size choice.
struct FontLayout {
  int client_width;
  int client_height;
  int font_points;
  bool bold;
  bool grid_font_is_gulim;  // whether the grids' font name is set to "굴림"
  int head_height;
  int theme_width;          // PnlTopLeft and PnlThema
  int tab_left;
  int tab_width;
  int tab_spacing;
  int msg_height;
  int order_width;
  int ord_win_left;
  int ord_win_width;
  int row_height;
  int theme_name_width;
  int theme_rate_width;
  int mast_name_width;
  int mast_column_width;   // columns 1 to 9
  int sig_name_width;
  int sig_column_width;    // columns 1 to 4 and 6 to 8
  int sig_wide_width;      // column 5
  int sig_list_left;       // CBoxSigList
};

inline constexpr FontLayout kSmallLayout{965, 577, 9, false, true, 23, 225, 34, 423, 2, 25, 224,
                                         105, 102, 16, 156, 65, 100, 70, 100, 70, 400, 385};
inline constexpr FontLayout kMediumLayout{1089, 640, 10, true, true, 23, 249, 35, 470, 3, 26, 248,
                                          115, 120, 18, 170, 75, 110, 80, 110, 80, 400, 430};
inline constexpr FontLayout kLargeLayout{1249, 736, 11, true, false, 25, 297, 37, 520, 4, 27, 297,
                                         135, 140, 21, 209, 84, 135, 90, 135, 90, 400, 500};

// The layout of a font-size item: 1 medium, 2 large, anything else small.
const FontLayout& LayoutForFontChoice(int item_index);
// The layout that unfolding the theme panel applies: 0 small, 1 medium,
// anything else (no choice included) large.
const FontLayout& LayoutForUnfold(int item_index);

}  // namespace pex
