/*
 * Keeps six current/previous record pairs indexed by MarketTable and maps tabs, tables and list
 * kinds onto one another. Store classifies the raw bytes and picks a pair. Most pairs rotate,
 * while theme-stock records overwrite both copies, and history or unknown records leave every pair
 * unchanged. ListToRebuild tells a window which list to redraw after a store, given the tab it
 * shows.
 */
#include "model/market/market_tables.h"

#include <algorithm>

namespace pex {
namespace {

// Copies a record's bytes into `to`, padded with zeros or cut to its size.
void CopyInto(MarketRecord& to, std::span<const std::uint8_t> bytes) {
  const std::span<std::uint8_t> out = to.mutable_bytes();
  // Only the overlap is copied and the rest zeroed: 100 input bytes fill the first 100 and leave
  // every later byte 0.
  const std::size_t n = std::min(bytes.size(), out.size());
  std::copy_n(bytes.begin(), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), std::uint8_t{0});
}

}  // namespace

std::optional<MarketTable> TableOfTab(int tab) {
  switch (tab) {
    case 0: return MarketTable::kToday;
    case 1: return MarketTable::kHoldings;
    case 2: return MarketTable::kNewHigh;
    case 3: return MarketTable::kFeatured;
    case 4: return MarketTable::kThemeStocks;
    default: return std::nullopt;
  }
}

int ListKindOfTable(MarketTable table) {
  switch (table) {
    case MarketTable::kToday: return 1;
    case MarketTable::kHoldings: return 2;
    case MarketTable::kNewHigh: return 3;
    case MarketTable::kFeatured: return 4;
    case MarketTable::kThemeStocks: return 5;
    case MarketTable::kTheme: break;
  }
  return 0;
}

// One pair per enumerator; Get and Pair index by the enum's value without a check, so the
// enumerators must stay 0 to 5 in order.
MarketTables::MarketTables() : pairs_(kMarketTableCount) {}

const MarketTablePair& MarketTables::Get(MarketTable table) const {
  return pairs_[static_cast<std::size_t>(table)];
}

MarketTablePair& MarketTables::Pair(MarketTable table) {
  return pairs_[static_cast<std::size_t>(table)];
}

void MarketTables::Rotate(MarketTable table, std::span<const std::uint8_t> record) {
  MarketTablePair& pair = Pair(table);
  // The old current must be copied out before CopyInto overwrites it, or both copies would hold
  // the new record.
  pair.previous = pair.current;
  CopyInto(pair.current, record);
}

std::optional<MarketTable> ListToRebuild(MarketTable changed, int visible_tab) {
  switch (changed) {
    case MarketTable::kFeatured:
      // Tabs 0 to 3 map to their own tables, so a featured record while tab 1 is shown rebuilds
      // kHoldings; tab 4, tab 5 and bad indexes get none.
      if (visible_tab >= 0 && visible_tab < kThemeStocksTab) return TableOfTab(visible_tab);
      return std::nullopt;
    case MarketTable::kThemeStocks:
      if (visible_tab == kThemeStocksTab) return MarketTable::kThemeStocks;
      return std::nullopt;
    case MarketTable::kTheme:
    case MarketTable::kToday:
    case MarketTable::kHoldings:
    case MarketTable::kNewHigh:
      return std::nullopt;
  }
  // Reached only for a value outside the enumerators.
  return std::nullopt;
}

MarketStoreResult MarketTables::Store(const MarketRecord& record) { return Store(record.bytes()); }

MarketStoreResult MarketTables::Store(std::span<const std::uint8_t> record) {
  MarketStoreResult result;
  result.type = ClassifyMarketRecord(record);
  switch (result.type) {
    case MarketRecordType::kThemeList: result.stored = MarketTable::kTheme; break;
    case MarketRecordType::kToday: result.stored = MarketTable::kToday; break;
    case MarketRecordType::kHoldings: result.stored = MarketTable::kHoldings; break;
    case MarketRecordType::kNewHigh: result.stored = MarketTable::kNewHigh; break;
    case MarketRecordType::kFeatured: result.stored = MarketTable::kFeatured; break;
    case MarketRecordType::kThemeStocks: {
      MarketTablePair& pair = Pair(MarketTable::kThemeStocks);
      // Current is written first and then copied to previous, so comparing the pair finds no
      // change and nothing flashes.
      CopyInto(pair.current, record);
      pair.previous = pair.current;
      result.stored = MarketTable::kThemeStocks;
      return result;
    }
    case MarketRecordType::kHistory:
    case MarketRecordType::kUnknown:
      return result;
  }
  // Only the five rotating types reach here, and each of them set stored above.
  Rotate(*result.stored, record);
  return result;
}

}  // namespace pex
