/*
 * Orders and shows one strategy result held as raw fixed-size entries. OrderStrategyRows swaps
 * whole entry bytes in place, and ShowStrategyResult decodes each entry and writes its cells into
 * the grid. StrategyResultList keeps a copy of the last record and the sort state. Accept and
 * FixedColClick both order the copy and then show it, so the grid always follows the current sort.
 */
#include "model/strategy/strategy_result_list.h"

#include <algorithm>
#include <string>

#include "core/cp949.h"
#include "core/number_format.h"
#include "core/record_reader.h"
#include "core/text.h"
#include "model/market/signed_cell.h"
#include "model/strategy/sort_header.h"
#include "model/strategy/strategy_rows.h"

namespace pex {
namespace {

using namespace strategy_row;

constexpr std::size_t kNameCellMaxBytes = 42;
constexpr std::int32_t kTradingValueTrillionFrom = 1'000'000;  // millions of won
constexpr std::int32_t kMarketCapTrillionFrom = 10'000;        // hundreds of millions of won

// Direction 1 exchanges when s holds the larger key, so the largest key ends up first.
template <typename T>
bool Exchange(T r, T s, int direction) {
  return direction == 1 ? s > r : s < r;
}

// Whether rows r and s (readers over the two rows) are out of order.
bool OutOfOrder(const RecordReader& r, const RecordReader& s, int column, int direction) {
  switch (column) {
    case 0: {
      const int cmp =
          CompareBytes(r.ReadText(kNameOffset, kNameCapacity), s.ReadText(kNameOffset, kNameCapacity));
      // cmp < 0 means r's name sorts before s's, which is the same "s is greater" test as
      // Exchange.
      return direction == 1 ? cmp < 0 : cmp > 0;
    }
    case 1: return Exchange(r.ReadInt32(kPriceOffset), s.ReadInt32(kPriceOffset), direction);
    case 2: return Exchange(r.ReadDouble(kChangeRateOffset), s.ReadDouble(kChangeRateOffset), direction);
    case 3:
      return Exchange(r.ReadInt32(kTradingValueOffset), s.ReadInt32(kTradingValueOffset), direction);
    case 4: return Exchange(r.ReadInt32(kMarketCapOffset), s.ReadInt32(kMarketCapOffset), direction);
    default: return false;
  }
}

// `v` is in millions of won, so 0.01 gives 억. For example, 250,000 becomes 2,500 억, and 3,000,000
// reaches the threshold and becomes 3 조.
std::string TradingValueText(std::int32_t v) {
  if (v < kTradingValueTrillionFrom) return FormatNumber(v * 0.01, "#,##0 억 ");
  return FormatNumber(v * 0.000001, "#,##0 조 ");
}

// `c` is already in 억. For example, 12,345 reaches 10,000 and becomes 1.2345 조 before formatting.
std::string MarketCapText(std::int32_t c) {
  if (c < kMarketCapTrillionFrom) return FormatNumber(c, "#,##0 억 ");
  return FormatNumber(c * 0.0001, "#,##0 조 ");
}

void ShowRow(const StrategyResultRow& row, GridModel& grid, int k) {
  std::string name = "  " + row.name;
  // The cut counts CP949 bytes including the two leading blanks, so at most 40 bytes of the name
  // remain.
  if (name.size() > kNameCellMaxBytes) name.resize(kNameCellMaxBytes);
  grid.SetCell(0, k, Cp949ToUtf8(name));
  grid.SetCell(1, k, FormatNumber(row.price, "#,##0   "));
  // The shown rate is worked out here from the two prices, not taken from the server's change rate
  // that orders the rows. For example, price 10,500 against reference 10,000 gives a difference of
  // 500 and a rate of 5.00.
  if (row.price > 0 && row.reference_price > 0) {
    // In doubles: the difference of two int32 values may not fit an int32.
    const double difference = static_cast<double>(row.price) - row.reference_price;
    const double rate = difference / row.reference_price * 100.0;
    SetSignedCell(grid, 2, difference, FormatNumber(rate, "#,##0.00   "), k);
  } else {
    grid.SetCell(2, k, "");
  }
  grid.SetCell(3, k, TradingValueText(row.trading_value));
  grid.SetCell(4, k, MarketCapText(row.market_cap));
  grid.SetCell(kStrategyCodeColumn, k, Cp949ToUtf8(row.code.text));
}

void EmptyRow(GridModel& grid, int k) {
  // Columns 7 and 8 are not in the list, so their contents stay as they were.
  for (int col : {0, 1, 2, 3, 4, 5, 6, kStrategyCodeColumn}) grid.SetCell(col, k, "");
}

}  // namespace

void OrderStrategyRows(StrategyRecord& record, int column, int direction) {
  const int n = record.Count();
  if (n < 2 || (direction != 1 && direction != -1)) return;
  const std::span<std::uint8_t> bytes = record.mutable_bytes();
  // The row spans are recomputed from `bytes` on each call, so after a swap they still address
  // positions r and s.
  auto row = [&](int i) { return bytes.subspan(StrategyEntryOffset(i), kStrategyEntrySize); };
  for (int r = 0; r < n - 1; ++r) {
    for (int s = r + 1; s < n; ++s) {
      if (OutOfOrder(RecordReader(row(r)), RecordReader(row(s)), column, direction)) {
        // Swapping every byte of the entry keeps all of a stock's fields together, including those
        // that no sort key reads.
        std::swap_ranges(row(r).begin(), row(r).end(), row(s).begin());
      }
    }
  }
}

void ShowStrategyResult(const StrategyRecord& record, GridModel& grid) {
  const int n = record.Count();
  // Grid row k shows record row k - 1 because row 0 is the header. Rows past the count are
  // blanked, so a shorter result clears what a longer one left behind.
  for (int k = 1; k <= kStrategyEntryCapacity; ++k) {
    if (k - 1 < n) {
      ShowRow(DecodeStrategyResultRow(record, k - 1), grid, k);
    } else {
      EmptyRow(grid, k);
    }
  }
}

void WriteStrategyHeaders(GridModel& grid, int sort_column, int sort_direction) {
  const auto texts = StrategyHeaderTexts(sort_column, sort_direction);
  for (std::size_t col = 0; col < texts.size(); ++col) {
    grid.SetCell(static_cast<int>(col), 0, texts[col]);
  }
}

void StrategyResultList::Accept(const StrategyRecord& record, GridModel& grid) {
  // The copy is ordered, not the caller's record, so each new result gets the current sort before
  // it is shown.
  current_ = record;
  Order();
  Show(grid);
}

void StrategyResultList::Order() { OrderStrategyRows(current_, sort_column_, sort_direction_); }

void StrategyResultList::Show(GridModel& grid) const { ShowStrategyResult(current_, grid); }

bool StrategyResultList::FixedColClick(int col, GridModel& grid) {
  if (col < 0 || col >= kStrategySortColumnCount) return false;
  if (col == sort_column_) {
    sort_direction_ = -sort_direction_;
  } else {
    sort_column_ = col;
    sort_direction_ = 1;
  }
  // The headers are rewritten before ordering so the sort marker matches the order shown.
  WriteStrategyHeaders(grid, sort_column_, sort_direction_);
  Order();
  Show(grid);
  return true;
}

}  // namespace pex
