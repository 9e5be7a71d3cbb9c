#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/grid/cell_properties.h"
#include "core/color.h"
#include "model/grid/property_scope.h"

namespace pex {

// What a change to a GridModel affects, so that a view repaints no more than
// it must.
enum class GridChange {
  kContent,     // texts, fonts, colours, alignments: the cells need repainting
  kLayout,      // counts, widths, heights, lines: positions and scrolling change too
  kCurrentRow,  // the current row moved
};

// The cells a change touches: one cell, one row (col -1), one column (row -1)
// or every cell (both -1).
struct CellArea {
  int col = -1;
  int row = -1;

  friend bool operator==(const CellArea&, const CellArea&) = default;
};

// Which grid lines are drawn, how wide and in what colour. A vertical line
// follows every shown column when either vertical switch is on; it is drawn
// in the fixed rows when `fixed_vertical` is on and in the data rows when
// `vertical` is on. A horizontal line follows a shown row when the switch of
// its kind (fixed or data row) is on. Lines that are not drawn take no space.
struct GridLines {
  bool fixed_vertical = true;
  bool fixed_horizontal = true;
  bool vertical = true;
  bool horizontal = true;
  int width = 1;
  Color color = Color::Rgb(192, 192, 192);        // lines between data cells
  Color fixed_color = Color::Rgb(128, 128, 128);  // lines of the fixed cells

  friend bool operator==(const GridLines&, const GridLines&) = default;
};

// The state of an aligned string grid, without any toolkit: a ColCount x
// RowCount table of UTF-8 texts, column widths and row heights, the fixed
// (header) rows and columns, the current row, the grid's default fonts,
// colours, alignment and wrap mode, and five families of property sets (per
// cell; per column and per row for data cells; per column and per row for
// fixed cells) from which each cell's look is looked up.
//
// A cell is fixed when it lies in a fixed row or a fixed column. A column of
// width 0 or a row of height 0 is hidden. Selection is by whole rows: the
// selected cells are the data cells of the current row.
//
// Indexes are checked everywhere: reading outside the grid gives a stated
// default and writing outside it changes nothing and returns false.
class GridModel {
 public:
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  // A grid of the given size (negative counts count as 0) with one fixed row
  // and no fixed column; the current row is the first data row.
  explicit GridModel(int col_count = 5, int row_count = 5);

  // A copy has the same cells, properties and layout but no change listener:
  // the listener belongs to the view of the original. Assignment is not
  // offered, since it would replace a viewed model's state without telling
  // its view.
  GridModel(const GridModel& other) = default;
  GridModel& operator=(const GridModel& other) = delete;

  // Called after every change, with what it affects and where; a write that
  // leaves everything as it was calls nothing. Pass an empty function to stop
  // the calls.
  using ChangeListener = std::function<void(GridChange, CellArea)>;
  void SetChangeListener(ChangeListener listener);

  // --- Size ---------------------------------------------------------------

  int ColCount() const { return col_count_; }
  int RowCount() const { return row_count_; }
  // Grow or shrink the grid; a negative count counts as 0. Texts of cells that
  // fall outside are dropped; new cells are empty, new columns take the
  // default width and new rows the default height. Fixed rows and columns are
  // cut to the new count and the current row is kept inside the data rows.
  // Property sets live as long as the grid: those of indexes that fall
  // outside are kept and apply again if the grid grows back.
  void SetColCount(int count);
  void SetRowCount(int count);

  int FixedCols() const { return fixed_cols_; }
  int FixedRows() const { return fixed_rows_; }
  // Clamped to 0..ColCount() and 0..RowCount().
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  // Whether (col, row) lies inside the grid.
  bool Contains(int col, int row) const;
  // Whether (col, row) lies in a fixed row or a fixed column; false outside the grid.
  bool IsFixed(int col, int row) const;

  // --- Texts --------------------------------------------------------------

  // The cell's text; the empty text outside the grid.
  const std::string& Cell(int col, int row) const;
  // Replaces the cell's text; outside the grid nothing changes and it returns false.
  bool SetCell(int col, int row, std::string text);

  // --- Widths, heights and lines -------------------------------------------

  // The column's width in pixels, 0 (hidden) for a column outside the grid.
  int ColWidth(int col) const;
  // Sets the width; 0 hides the column and a negative width counts as 0.
  // Outside the grid nothing changes and it returns false.
  bool SetColWidth(int col, int width);
  int DefaultColWidth() const { return default_col_width_; }
  // Sets the default and gives every column that width (negative counts as 0).
  void SetDefaultColWidth(int width);

  // The row's height in pixels, 0 for a row outside the grid.
  int RowHeight(int row) const;
  // Sets the height; 0 hides the row and a negative height counts as 0.
  // Outside the grid nothing changes and it returns false.
  bool SetRowHeight(int row, int height);
  int DefaultRowHeight() const { return default_row_height_; }
  // Sets the default and gives every row, the fixed ones included, that
  // height (negative counts as 0).
  void SetDefaultRowHeight(int height);

  const GridLines& Lines() const { return lines_; }
  // A negative line width counts as 0.
  void SetLines(const GridLines& lines);

  // --- Grid defaults --------------------------------------------------------

  // Font and background of data cells that get neither from a property set.
  const CellFont& GridFont() const { return grid_font_; }
  void SetGridFont(const CellFont& font);
  Color GridColor() const { return grid_color_; }
  void SetGridColor(Color color);

  // Font and background of fixed cells that get neither from a property set.
  const CellFont& FixedFont() const { return fixed_font_; }
  void SetFixedFont(const CellFont& font);
  Color FixedColor() const { return fixed_color_; }
  void SetFixedColor(Color color);

  // Alignment and wrap mode of cells that get none from a property set. These
  // may be kDefault themselves, which draws left-aligned and unwrapped.
  CellAlign DefaultAlign() const { return default_align_; }
  void SetDefaultAlign(CellAlign align);
  CellWrap DefaultWrap() const { return default_wrap_; }
  void SetDefaultWrap(CellWrap wrap);

  // When on, the selected cells are painted with SelectedCellColor() behind
  // and SelectedFontColor() for the text instead of their own colours. Off
  // by default.
  bool DrawSelection() const { return draw_selection_; }
  void SetDrawSelection(bool on);
  Color SelectedCellColor() const { return selected_cell_color_; }
  void SetSelectedCellColor(Color color);
  Color SelectedFontColor() const { return selected_font_color_; }
  void SetSelectedFontColor(Color color);

  // When off, the grid paints neither backgrounds nor texts of cells and
  // leaves all drawing to the owner's draw event. On by default.
  bool DefaultDrawing() const { return default_drawing_; }
  void SetDefaultDrawing(bool on);

  // --- Property sets ----------------------------------------------------------

  // The set named by `scope`, or nullptr when it has never been written or
  // its index lies outside the grid.
  const PropertySet* FindSet(const PropertyScope& scope) const;

  // Write one part of the set named by `scope`, creating the set on first
  // use. An alignment of kDefault or a wrap mode of kDefault unsets that
  // part. When the index lies outside the grid (a column set needs a column
  // of the grid, a row set a row, a cell set both) nothing changes and they
  // return false.
  bool SetFont(const PropertyScope& scope, const CellFont& font);
  bool SetBrush(const PropertyScope& scope, Color color);
  bool SetAlign(const PropertyScope& scope, CellAlign align);
  bool SetWrap(const PropertyScope& scope, CellWrap wrap);

  // The cell's own font or, when it has none yet, a copy of the grid font as
  // it is now; outside the grid, the grid font. To change one attribute, read
  // it, change the copy and write it back with SetFontCell: the cell then
  // keeps that font whatever later happens to the grid font.
  CellFont FontCell(int col, int row) const;
  // Gives the cell its own font; outside the grid it returns false.
  bool SetFontCell(int col, int row, const CellFont& font);

  // The background colour of the row's data-cell set, or the grid colour when
  // that set has no brush; the grid colour for a row outside the grid.
  Color ColorRow(int row) const;
  // Sets the background colour of the row's data-cell set; outside the grid
  // it returns false.
  bool SetColorRow(int row, Color color);

  // --- Effective properties ---------------------------------------------------

  // Each part of a cell's look is looked up on its own: first the cell's own
  // set, then the set of its column, then the set of its row (the fixed-cell
  // column and row sets for a fixed cell, the data-cell ones otherwise), then
  // the grid default (fixed font and colour for fixed cells, grid font and
  // colour for data cells, the default alignment and wrap mode for all). An
  // alignment of kDefault counts as left and a wrap mode of kDefault as none.
  // Outside the grid the defaults of a data cell come back.
  CellFont EffectiveFont(int col, int row) const;
  Color EffectiveBrush(int col, int row) const;
  CellAlign EffectiveAlign(int col, int row) const;
  CellWrap EffectiveWrap(int col, int row) const;

  // The effective properties of the cell as it is painted: when
  // DrawSelection() is on and the cell is selected, the selection colours
  // replace its background and text colour. Outside the grid, as above.
  CellLook Look(int col, int row) const;

  // --- Current row --------------------------------------------------------

  // The current row: a data row, or -1 when the grid has none.
  int Row() const { return row_; }
  // Makes `row` current. A fixed row or a row outside the grid is refused:
  // nothing changes and it returns false.
  bool SetRow(int row);
  // Moves the current row by `delta` rows, stopping at the first and the last
  // data row. Returns whether the current row changed.
  bool MoveRow(int delta);
  // Whether the cell is selected: a data cell of the current row.
  bool IsSelected(int col, int row) const;

 private:
  using CellKey = std::pair<int, int>;  // (col, row)

  void Notify(GridChange change, CellArea area = {}) const;
  bool ScopeInside(const PropertyScope& scope) const;
  PropertySet* MutableSet(const PropertyScope& scope);
  // The sets a cell's lookup visits, in order (cell, column, row); absent
  // ones are nullptr. No allocation: it runs for every part of every cell
  // painted.
  std::array<const PropertySet*, 3> LookupChain(int col, int row) const;
  void ClampRow();

  int col_count_ = 0;
  int row_count_ = 0;
  int fixed_cols_ = 0;
  int fixed_rows_ = 1;
  int row_ = -1;
  std::vector<std::string> texts_;  // row-major, col_count_ per row
  std::vector<int> col_widths_;
  std::vector<int> row_heights_;
  int default_col_width_ = kDefaultColWidth;
  int default_row_height_ = kDefaultRowHeight;
  GridLines lines_;

  CellFont grid_font_;
  CellFont fixed_font_;
  Color grid_color_ = kWhite;
  Color fixed_color_ = Color::Rgb(240, 240, 240);
  CellAlign default_align_ = CellAlign::kDefault;
  CellWrap default_wrap_ = CellWrap::kDefault;
  bool draw_selection_ = false;
  Color selected_cell_color_ = Color::Rgb(0, 120, 215);
  Color selected_font_color_ = kWhite;
  bool default_drawing_ = true;

  std::map<CellKey, PropertySet> cell_sets_;
  std::map<int, PropertySet> col_sets_;
  std::map<int, PropertySet> row_sets_;
  std::map<int, PropertySet> fixed_col_sets_;
  std::map<int, PropertySet> fixed_row_sets_;

  // Stays with its model: a copy of the model starts without one.
  struct Listener {
    Listener() = default;
    Listener(const Listener&) {}
    Listener& operator=(const Listener&) = delete;
    ChangeListener call;
  };
  Listener listener_;
};

}  // namespace pex
