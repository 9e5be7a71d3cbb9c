/*
 * Renders a list table into the main grid. BuildSignalGrid decodes the current and previous
 * records and orders the current rows by exchange sort using OutOfOrder and SortKey. FillRow
 * formats each sorted row into grid row index+1, and rows past the count are blanked. For list
 * kinds 1 and 2, StartFlashIfChanged matches each row by code against the previous record and
 * starts flash slots numbered by the sorted position.
 */
#include "model/market/signal_grid.h"

#include <utility>
#include <vector>

#include "core/cp949.h"
#include "core/number_format.h"
#include "core/text.h"
#include "model/market/market_rows.h"
#include "model/market/signed_cell.h"

namespace pex {
namespace {

constexpr std::size_t kNameCellBytes = 42;

double SortKey(const SignalRow& row, int column) {
  // The held factor makes the entry, exit, time and return keys 0 for rows not held, so those rows
  // sort together.
  const double held = row.held() ? 1.0 : 0.0;
  switch (column) {
    case 1: return row.price;
    case 2: return row.change_rate;
    case 3: return row.average_price;
    case 4: return row.entry_price * held;
    case 5: return row.partial_exit_price * held;
    case 6: return row.entry_time * held;
    // For held rows, any return above -31 keeps the key above the 0 of unheld rows: a return of -5
    // gives 26.
    case 7: return (row.return_rate + 31.0) * held;
    case 8: return row.trading_value;
    default: return 0.0;
  }
}

// Whether rows a (earlier) and b (later) swap. Comparisons are strict, so
// equal keys (and NaN keys, which compare with nothing) never swap.
bool OutOfOrder(const SignalRow& a, const SignalRow& b, const SortSetting& sort) {
  // Direction 1 sorts names in ascending byte order but numeric keys largest first, because the
  // name test swaps on c > 0 and the key test on ka < kb.
  if (sort.direction != 1 && sort.direction != -1) return false;
  if (sort.column == 0) {
    const int c = CompareBytes(a.name, b.name);
    return sort.direction == 1 ? c > 0 : c < 0;
  }
  if (sort.column < 1 || sort.column > 8) return false;
  const double ka = SortKey(a, sort.column);
  const double kb = SortKey(b, sort.column);
  return sort.direction == 1 ? ka < kb : ka > kb;
}

std::string EntryTimeText(const SignalRow& row, int list_kind) {
  const std::int32_t t = row.entry_time;
  // A time of 0 or less is always blank; list kinds 3 to 5 also blank it for rows not held.
  if (t <= 0 || (list_kind >= 3 && list_kind <= 5 && !row.held())) return {};
  const std::string d = FormatNumber(t, "000000");
  const char* sep = list_kind == 1 ? ":" : ".";
  // The value is padded to six digits and split in pairs: kind 1 turns 93005 into "09:30:05  ",
  // other kinds turn 123456 into "12.34.56  ".
  return d.substr(0, 2) + sep + d.substr(2, 2) + sep + d.substr(4, 2) + "  ";
}

std::string TradingValueText(std::int32_t v) {
  // The value is in millions of won: above 1,000,000 it is scaled by 0.000001 for 조, otherwise by
  // 0.01 for 억, so 2,500,000 shows 2.5 조 and 35,000 shows 350 억.
  if (v > 1'000'000) return FormatNumber(v * 0.000001, "#,##0.0 조 ");
  return FormatNumber(v * 0.01, "#,##0 억 ");
}

void StartFlashIfChanged(const SignalRow& row, const std::vector<SignalRow>& previous_rows,
                         bool same_type, int slot, FlashSlots& slots, DateTime now) {
  for (const SignalRow& p : previous_rows) {
    // Only the first previous row with the same code is compared, then the function returns.
    if (!(p.code == row.code)) continue;
    if (row.average_price != p.average_price) {
      // Red when the row now has an average price, blue when it dropped to 0.
      slots.Start(slot, row.average_price != 0 ? kFlashLightRed : kFlashLightBlue, now);
    }
    // A held row whose partial exit changed starts the slot blue, possibly a second time after the
    // line above.
    if (row.held() && row.partial_exit_price != p.partial_exit_price) {
      slots.Start(slot, kFlashLightBlue, now);
    }
    return;
  }
  // A code missing from the previous record flashes red only when both records have the same
  // message type.
  if (same_type) slots.Start(slot, kFlashLightRed, now);
}

void FillRow(GridModel& grid, int r, const SignalRow& row, int list_kind) {
  const bool held = row.held();
  // Two spaces are added and the result is cut to 42 CP949 bytes before conversion.
  const std::string name = ("  " + row.name).substr(0, kNameCellBytes);
  grid.SetCell(0, r, Cp949ToUtf8(name));
  grid.SetCell(1, r, FormatNumber(row.price, "#,##0   "));
  SetSignedCell(grid, 2, row.change_rate, FormatNumber(row.change_rate, "#,##0.00   "), r);
  grid.SetCell(3, r, FormatNumber(row.average_price, "#,###  "));
  grid.SetCell(4, r, held && row.entry_price > 0 ? FormatNumber(row.entry_price, "#,###   ") : "");
  grid.SetCell(5, r,
               held && row.partial_exit_price > 0 ? FormatNumber(row.partial_exit_price, "#,###   ")
                                                  : "");
  grid.SetCell(6, r, EntryTimeText(row, list_kind));
  if (held) {
    SetSignedCell(grid, 7, row.return_rate, FormatNumber(row.return_rate, "#,##0.00   "), r);
  } else {
    grid.SetCell(7, r, "");
  }
  grid.SetCell(8, r, TradingValueText(row.trading_value));

  // Column 9 keeps its other font attributes, takes the grid's style, and turns red when the
  // signal type starts with "*".
  CellFont type_font = grid.FontCell(9, r);
  type_font.style = grid.GridFont().style;
  type_font.color = row.signal_type.starts_with('*') ? kRisingRed : kBlack;
  grid.SetFontCell(9, r, type_font);
  grid.SetCell(9, r, Cp949ToUtf8(row.signal_type));
  grid.SetCell(kSignalGridCodeColumn, r, Cp949ToUtf8(row.code.text));
}

}  // namespace

void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous, int list_kind,
                     const SortSetting& sort, GridModel& grid, FlashSlots& slots, DateTime now) {
  std::vector<SignalRow> rows = DecodeSignalRows(current);
  const std::vector<SignalRow> previous_rows = DecodeSignalRows(previous);
  const int n = static_cast<int>(rows.size());
  // Each pass puts at position i the row that beats every later one, by swapping whenever a later
  // row is out of order.
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (OutOfOrder(rows[i], rows[j], sort)) std::swap(rows[i], rows[j]);
    }
  }

  // The first record of a type rotates against an all-zero previous, whose empty type differs, so
  // that record's rows do not all flash red.
  const bool same_type = previous.MessageType() == current.MessageType();
  // Grid row 0 is never written; data rows are 1 to 60, and those past the decoded count are
  // blanked in every column.
  for (int r = 1; r <= kSignalGridDataRows; ++r) {
    const int i = r - 1;
    if (i >= n) {
      for (int c = 0; c < kSignalGridColumns; ++c) grid.SetCell(c, r, "");
      continue;
    }
    FillRow(grid, r, rows[i], list_kind);
    if (list_kind == 1 || list_kind == 2) {
      StartFlashIfChanged(rows[i], previous_rows, same_type, i, slots, now);
    }
  }
}

}  // namespace pex
