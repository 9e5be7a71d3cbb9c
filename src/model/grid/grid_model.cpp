/*
 * Keeps a grid's texts in one row-major vector and its widths and heights in per-index vectors.
 * Property sets are held in five maps keyed by cell, column or row. The setters clamp or check
 * their input, update state and then call Notify, so the single listener sees the new values. A
 * cell's look is resolved part by part by walking LookupChain and falling back to the grid
 * defaults. ClampRow keeps the current row inside the data rows whenever the row count or the
 * fixed row count changes.
 */
#include "model/grid/grid_model.h"

#include <algorithm>

namespace pex {
namespace {

// Cell returns a reference, so reads outside the grid need a text that lives as long as the
// program.
const std::string kNoText;

template <typename Key>
const PropertySet* FindIn(const std::map<Key, PropertySet>& sets, const Key& key) {
  // find, not operator[], so reading never creates a set.
  auto it = sets.find(key);
  return it == sets.end() ? nullptr : &it->second;
}

}  // namespace

GridModel::GridModel(int col_count, int row_count) {
  // The listener is still empty here, so these setters notify no one. SetColCount runs while
  // row_count_ is 0 and only sizes the widths; SetRowCount then creates the empty texts.
  SetColCount(col_count);
  SetRowCount(row_count);
  SetFixedRows(1);
  // For the default 5 x 5 grid this gives row 1. A grid of one row or none has no data row and
  // gets -1.
  row_ = fixed_rows_ < row_count_ ? fixed_rows_ : -1;
}

void GridModel::SetChangeListener(ChangeListener listener) {
  listener_.call = std::move(listener);
}

void GridModel::Notify(GridChange change, CellArea area) const {
  if (listener_.call) listener_.call(change, area);
}

// --- Size ---------------------------------------------------------------------

void GridModel::SetColCount(int count) {
  count = std::max(count, 0);
  if (count == col_count_) return;
  // A new column count changes the row stride, so the texts are moved into a new vector. Going
  // from 3 to 2 columns moves cell (1, 2) from index 7 to index 5.
  std::vector<std::string> texts(static_cast<size_t>(count) * row_count_);
  const int keep = std::min(count, col_count_);
  for (int r = 0; r < row_count_; ++r) {
    for (int c = 0; c < keep; ++c) {
      texts[static_cast<size_t>(r) * count + c] =
          std::move(texts_[static_cast<size_t>(r) * col_count_ + c]);
    }
  }
  texts_ = std::move(texts);
  // resize keeps the existing widths and gives only the added columns the current default.
  col_widths_.resize(count, default_col_width_);
  col_count_ = count;
  fixed_cols_ = std::min(fixed_cols_, col_count_);
  Notify(GridChange::kLayout);
}

void GridModel::SetRowCount(int count) {
  count = std::max(count, 0);
  if (count == row_count_) return;
  // Rows are the outer dimension, so adding or dropping rows at the end is a plain resize that
  // keeps every kept cell at its index.
  texts_.resize(static_cast<size_t>(count) * col_count_);
  row_heights_.resize(count, default_row_height_);
  row_count_ = count;
  fixed_rows_ = std::min(fixed_rows_, row_count_);
  // The current-row notice follows the layout notice and is sent only when clamping moved the row.
  const int old_row = row_;
  ClampRow();
  Notify(GridChange::kLayout);
  if (row_ != old_row) Notify(GridChange::kCurrentRow);
}

void GridModel::SetFixedCols(int count) {
  fixed_cols_ = std::clamp(count, 0, col_count_);
  Notify(GridChange::kLayout);
}

void GridModel::SetFixedRows(int count) {
  fixed_rows_ = std::clamp(count, 0, row_count_);
  const int old_row = row_;
  ClampRow();
  Notify(GridChange::kLayout);
  if (row_ != old_row) Notify(GridChange::kCurrentRow);
}

void GridModel::ClampRow() {
  // With no data row the current row is -1. Otherwise a current row of -1, as after growing from
  // no data rows, is clamped up to the first data row.
  if (fixed_rows_ >= row_count_) {
    row_ = -1;
  } else {
    row_ = std::clamp(row_, fixed_rows_, row_count_ - 1);
  }
}

bool GridModel::Contains(int col, int row) const {
  return col >= 0 && col < col_count_ && row >= 0 && row < row_count_;
}

bool GridModel::IsFixed(int col, int row) const {
  return Contains(col, row) && (row < fixed_rows_ || col < fixed_cols_);
}

// --- Texts ----------------------------------------------------------------------

const std::string& GridModel::Cell(int col, int row) const {
  if (!Contains(col, row)) return kNoText;
  // Row-major index: row * col_count_ + col, so (2, 1) in a 5-column grid is index 7.
  return texts_[static_cast<size_t>(row) * col_count_ + col];
}

bool GridModel::SetCell(int col, int row, std::string text) {
  if (!Contains(col, row)) return false;
  std::string& cell = texts_[static_cast<size_t>(row) * col_count_ + col];
  // An equal text sends no notice. The return value tells only whether the cell exists.
  if (cell == text) return true;
  cell = std::move(text);
  Notify(GridChange::kContent, {col, row});
  return true;
}

// --- Widths, heights and lines ----------------------------------------------------

int GridModel::ColWidth(int col) const {
  return col >= 0 && col < col_count_ ? col_widths_[col] : 0;
}

bool GridModel::SetColWidth(int col, int width) {
  if (col < 0 || col >= col_count_) return false;
  col_widths_[col] = std::max(width, 0);
  Notify(GridChange::kLayout);
  return true;
}

void GridModel::SetDefaultColWidth(int width) {
  default_col_width_ = std::max(width, 0);
  // This overwrites widths set one by one with SetColWidth.
  std::fill(col_widths_.begin(), col_widths_.end(), default_col_width_);
  Notify(GridChange::kLayout);
}

int GridModel::RowHeight(int row) const {
  return row >= 0 && row < row_count_ ? row_heights_[row] : 0;
}

bool GridModel::SetRowHeight(int row, int height) {
  if (row < 0 || row >= row_count_) return false;
  row_heights_[row] = std::max(height, 0);
  Notify(GridChange::kLayout);
  return true;
}

void GridModel::SetDefaultRowHeight(int height) {
  default_row_height_ = std::max(height, 0);
  // Fixed rows are reset too, so a header height set earlier must be set again afterwards.
  std::fill(row_heights_.begin(), row_heights_.end(), default_row_height_);
  Notify(GridChange::kLayout);
}

void GridModel::SetLines(const GridLines& lines) {
  lines_ = lines;
  lines_.width = std::max(lines_.width, 0);
  Notify(GridChange::kLayout);
}

// --- Grid defaults ----------------------------------------------------------------

void GridModel::SetGridFont(const CellFont& font) {
  grid_font_ = font;
  Notify(GridChange::kContent);
}

void GridModel::SetGridColor(Color color) {
  // An unchanged colour sends no notice.
  if (grid_color_ == color) return;
  grid_color_ = color;
  Notify(GridChange::kContent);
}

void GridModel::SetFixedFont(const CellFont& font) {
  fixed_font_ = font;
  Notify(GridChange::kContent);
}

void GridModel::SetFixedColor(Color color) {
  if (fixed_color_ == color) return;
  fixed_color_ = color;
  Notify(GridChange::kContent);
}

void GridModel::SetDefaultAlign(CellAlign align) {
  default_align_ = align;
  Notify(GridChange::kContent);
}

void GridModel::SetDefaultWrap(CellWrap wrap) {
  default_wrap_ = wrap;
  Notify(GridChange::kContent);
}

void GridModel::SetDrawSelection(bool on) {
  draw_selection_ = on;
  Notify(GridChange::kContent);
}

void GridModel::SetSelectedCellColor(Color color) {
  selected_cell_color_ = color;
  Notify(GridChange::kContent);
}

void GridModel::SetSelectedFontColor(Color color) {
  selected_font_color_ = color;
  Notify(GridChange::kContent);
}

void GridModel::SetDefaultDrawing(bool on) {
  default_drawing_ = on;
  Notify(GridChange::kContent);
}

// --- Property sets ------------------------------------------------------------------

bool GridModel::ScopeInside(const PropertyScope& scope) const {
  // Column scopes check only the column and row scopes only the row, so a column set can be
  // written even while the grid has no rows.
  switch (scope.family) {
    case PropertyFamily::kCell:
      return Contains(scope.col, scope.row);
    case PropertyFamily::kColumn:
    case PropertyFamily::kFixedColumn:
      return scope.col >= 0 && scope.col < col_count_;
    case PropertyFamily::kRow:
    case PropertyFamily::kFixedRow:
      return scope.row >= 0 && scope.row < row_count_;
  }
  return false;
}

const PropertySet* GridModel::FindSet(const PropertyScope& scope) const {
  // Checked before the lookup, so sets kept for indexes that fell outside after a shrink stay out
  // of every look until the grid grows back.
  if (!ScopeInside(scope)) return nullptr;
  switch (scope.family) {
    case PropertyFamily::kCell:
      return FindIn(cell_sets_, CellKey(scope.col, scope.row));
    case PropertyFamily::kColumn:
      return FindIn(col_sets_, scope.col);
    case PropertyFamily::kRow:
      return FindIn(row_sets_, scope.row);
    case PropertyFamily::kFixedColumn:
      return FindIn(fixed_col_sets_, scope.col);
    case PropertyFamily::kFixedRow:
      return FindIn(fixed_row_sets_, scope.row);
  }
  return nullptr;
}

PropertySet* GridModel::MutableSet(const PropertyScope& scope) {
  if (!ScopeInside(scope)) return nullptr;
  switch (scope.family) {
    case PropertyFamily::kCell:
      // operator[] creates an empty set on first write. Its other parts stay unset, so they leave
      // the lookup to the next set.
      return &cell_sets_[CellKey(scope.col, scope.row)];
    case PropertyFamily::kColumn:
      return &col_sets_[scope.col];
    case PropertyFamily::kRow:
      return &row_sets_[scope.row];
    case PropertyFamily::kFixedColumn:
      return &fixed_col_sets_[scope.col];
    case PropertyFamily::kFixedRow:
      return &fixed_row_sets_[scope.row];
  }
  return nullptr;
}

bool GridModel::SetFont(const PropertyScope& scope, const CellFont& font) {
  PropertySet* set = MutableSet(scope);
  if (set == nullptr) return false;
  // An equal font still counts as success but sends no notice.
  if (set->font && *set->font == font) return true;
  set->font = font;
  Notify(GridChange::kContent, {scope.col, scope.row});
  return true;
}

bool GridModel::SetBrush(const PropertyScope& scope, Color color) {
  PropertySet* set = MutableSet(scope);
  if (set == nullptr) return false;
  if (set->brush && *set->brush == color) return true;
  set->brush = color;
  Notify(GridChange::kContent, {scope.col, scope.row});
  return true;
}

bool GridModel::SetAlign(const PropertyScope& scope, CellAlign align) {
  PropertySet* set = MutableSet(scope);
  if (set == nullptr) return false;
  // Storing kDefault unsets the alignment, since the lookup skips kDefault parts.
  if (set->align == align) return true;
  set->align = align;
  Notify(GridChange::kContent, {scope.col, scope.row});
  return true;
}

bool GridModel::SetWrap(const PropertyScope& scope, CellWrap wrap) {
  PropertySet* set = MutableSet(scope);
  if (set == nullptr) return false;
  if (set->wrap == wrap) return true;
  set->wrap = wrap;
  Notify(GridChange::kContent, {scope.col, scope.row});
  return true;
}

CellFont GridModel::FontCell(int col, int row) const {
  const PropertySet* set = FindSet(PropertyScope::Cell(col, row));
  // The result is a copy. Changing it affects nothing until it is written back with SetFontCell.
  return set != nullptr && set->font ? *set->font : grid_font_;
}

bool GridModel::SetFontCell(int col, int row, const CellFont& font) {
  return SetFont(PropertyScope::Cell(col, row), font);
}

Color GridModel::ColorRow(int row) const {
  const PropertySet* set = FindSet(PropertyScope::Row(row));
  // Only the row's data-cell set is read. Cell, column and fixed-row sets do not affect this
  // value.
  return set != nullptr && set->brush ? *set->brush : grid_color_;
}

bool GridModel::SetColorRow(int row, Color color) {
  return SetBrush(PropertyScope::Row(row), color);
}

// --- Effective properties -------------------------------------------------------------

std::array<const PropertySet*, 3> GridModel::LookupChain(int col, int row) const {
  // Outside the grid every entry is null, and IsFixed is false there, so the Effective functions
  // fall back to the data-cell defaults.
  if (!Contains(col, row)) return {nullptr, nullptr, nullptr};
  // A fixed cell reads only the fixed column and row families and a data cell only the data ones.
  // The header cell (2, 0) ignores col_sets_[2].
  const bool fixed = IsFixed(col, row);
  return {
      FindSet(PropertyScope::Cell(col, row)),
      FindSet(fixed ? PropertyScope::FixedColumn(col) : PropertyScope::Column(col)),
      FindSet(fixed ? PropertyScope::FixedRow(row) : PropertyScope::Row(row)),
  };
}

CellFont GridModel::EffectiveFont(int col, int row) const {
  // Each part stops at the first set that has it. A cell set with only a brush still lets the font
  // come from the column or row set.
  for (const PropertySet* set : LookupChain(col, row)) {
    if (set != nullptr && set->font) return *set->font;
  }
  return IsFixed(col, row) ? fixed_font_ : grid_font_;
}

Color GridModel::EffectiveBrush(int col, int row) const {
  for (const PropertySet* set : LookupChain(col, row)) {
    if (set != nullptr && set->brush) return *set->brush;
  }
  return IsFixed(col, row) ? fixed_color_ : grid_color_;
}

CellAlign GridModel::EffectiveAlign(int col, int row) const {
  for (const PropertySet* set : LookupChain(col, row)) {
    if (set != nullptr && set->align != CellAlign::kDefault) return set->align;
  }
  // A default alignment left as kDefault resolves to left here, so the result is never kDefault.
  return default_align_ == CellAlign::kDefault ? CellAlign::kLeft : default_align_;
}

CellWrap GridModel::EffectiveWrap(int col, int row) const {
  for (const PropertySet* set : LookupChain(col, row)) {
    if (set != nullptr && set->wrap != CellWrap::kDefault) return set->wrap;
  }
  return default_wrap_ == CellWrap::kDefault ? CellWrap::kNone : default_wrap_;
}

CellLook GridModel::Look(int col, int row) const {
  CellLook look{EffectiveFont(col, row), EffectiveBrush(col, row), EffectiveAlign(col, row),
                EffectiveWrap(col, row)};
  // Selection replaces only the background and the text colour; the font's name, size and style
  // stay the cell's own.
  if (draw_selection_ && IsSelected(col, row)) {
    look.brush = selected_cell_color_;
    look.font.color = selected_font_color_;
  }
  return look;
}

// --- Current row ----------------------------------------------------------------------

bool GridModel::SetRow(int row) {
  // A fixed row or a row outside the grid is refused, and so is any row when the grid has no data
  // row.
  if (row < fixed_rows_ || row >= row_count_) return false;
  if (row != row_) {
    row_ = row;
    Notify(GridChange::kCurrentRow);
  }
  return true;
}

bool GridModel::MoveRow(int delta) {
  if (row_ < 0) return false;
  // Widened to long long so that a delta near the int limits cannot overflow before clamping. Row
  // 3 with delta -100 and one fixed row ends at row 1.
  const long long target = static_cast<long long>(row_) + delta;
  const int row = static_cast<int>(std::clamp<long long>(target, fixed_rows_, row_count_ - 1));
  // Already at the edge in the direction of the move: no change and no notice.
  if (row == row_) return false;
  row_ = row;
  Notify(GridChange::kCurrentRow);
  return true;
}

bool GridModel::IsSelected(int col, int row) const {
  // Selection covers whole rows but leaves out fixed columns, so a fixed first column stays
  // unhighlighted in the current row.
  return Contains(col, row) && !IsFixed(col, row) && row == row_;
}

}  // namespace pex
