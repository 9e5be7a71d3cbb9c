/*
 * Fills the theme panel grid from a theme table, record row i into grid row i+1, and gives the
 * code of one theme row. Rows are read by index up to 59 or the grid's second-to-last row, not by
 * the record's row count. A row whose code falls outside "00" to "99" has its four cells blanked.
 */
#include "model/market/theme_grid.h"

#include <algorithm>
#include <cmath>

#include "core/cp949.h"
#include "core/number_format.h"
#include "core/text.h"
#include "model/market/market_rows.h"
#include "model/market/signed_cell.h"

namespace pex {
namespace {

constexpr std::size_t kNameCellBytes = 42;

bool ValidThemeCode(const std::string& code) {
  // Byte comparison: "5" and "42" pass, while the empty code of a zero-filled row sorts below "00"
  // and fails.
  return CompareBytes(code, "00") >= 0 && CompareBytes(code, "99") <= 0;
}

}  // namespace

void BuildThemeGrid(const MarketRecord& themes, GridModel& grid) {
  // Keeps r = i + 1 inside the grid: a grid of 30 rows gives last 28, filling rows 1 to 29.
  const int last = std::min(59, grid.RowCount() - 2);
  for (int i = 0; i <= last; ++i) {
    const int r = i + 1;
    const ThemeRow row = DecodeThemeRow(themes, i);
    if (!ValidThemeCode(row.code.text)) {
      for (int c = 0; c < 4; ++c) grid.SetCell(c, r, "");
      continue;
    }
    grid.SetCell(0, r, Cp949ToUtf8(row.code.text));
    grid.SetCell(1, r, Cp949ToUtf8(("  " + row.name).substr(0, kNameCellBytes)));
    // NaN fails this test too: such a rate leaves the cell as it was.
    if (std::fabs(row.change_rate) < 1.0) {
      SetSignedCell(grid, 2, row.change_rate,
                    FormatNumber(row.change_rate * 100, "#,##0.00   "), r);
    }
  }
}

std::string ThemeCodeAt(const MarketRecord& themes, int index) {
  // Out-of-range indexes give an empty code, the same as an empty row.
  if (index < 0 || index >= kMarketRowCapacity) return {};
  return DecodeThemeRow(themes, index).code.text;
}

}  // namespace pex
