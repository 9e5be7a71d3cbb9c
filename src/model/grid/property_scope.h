#pragma once

namespace pex {

// The five families of property sets a grid keeps.
enum class PropertyFamily {
  kCell,         // one set per cell
  kColumn,       // one per column, for data cells
  kRow,          // one per row, for data cells
  kFixedColumn,  // one per column, for fixed cells
  kFixedRow,     // one per row, for fixed cells
};

// Names one property set of a grid: its family and its column and/or row.
// The index a family does not use is -1.
struct PropertyScope {
  PropertyFamily family = PropertyFamily::kCell;
  int col = -1;
  int row = -1;

  static constexpr PropertyScope Cell(int col, int row) { return {PropertyFamily::kCell, col, row}; }
  static constexpr PropertyScope Column(int col) { return {PropertyFamily::kColumn, col, -1}; }
  static constexpr PropertyScope Row(int row) { return {PropertyFamily::kRow, -1, row}; }
  static constexpr PropertyScope FixedColumn(int col) {
    return {PropertyFamily::kFixedColumn, col, -1};
  }
  static constexpr PropertyScope FixedRow(int row) { return {PropertyFamily::kFixedRow, -1, row}; }
};

}  // namespace pex
