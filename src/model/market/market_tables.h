#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/market/market_record.h"

namespace pex {

// The six tables kept from the market feed.
enum class MarketTable {
  kTheme,        // "PEXTHEMA", the theme panel
  kToday,        // "PEXTODAY", tab 0, list kind 1
  kHoldings,     // "PEXHOLD_", tab 1, list kind 2
  kNewHigh,      // "PEXTOPPR", tab 2, list kind 3
  kFeatured,     // "PEXSPECI", tab 3, list kind 4
  kThemeStocks,  // "PEXTLIST", tab 4, list kind 5
};
inline constexpr int kMarketTableCount = 6;

// Tabs of the main window's tab strip: 0 to 4 show a market list, 5 the
// strategy results.
inline constexpr int kTodayTab = 0;
inline constexpr int kHoldingsTab = 1;
inline constexpr int kThemeStocksTab = 4;

// The table that tab `tab` shows; none for the strategy tab or a bad index.
std::optional<MarketTable> TableOfTab(int tab);
// The list kind (1 to 5) of a list table; 0 for the theme table.
int ListKindOfTable(MarketTable table);

// The last record of one type and the one before it. Both start all zero
// (empty message type, row count 0).
struct MarketTablePair {
  MarketRecord current;
  MarketRecord previous;
};

// What storing one record did.
struct MarketStoreResult {
  MarketRecordType type = MarketRecordType::kUnknown;  // kUnknown: the record was dropped
  std::optional<MarketTable> stored;                   // the pair that took the record

  bool dropped() const { return type == MarketRecordType::kUnknown; }
};

// The list a window rebuilds after `changed` took a record while tab
// `visible_tab` is shown; none when the change is not drawn now.
//   featured      the beat that redraws whichever of tabs 0-3 is shown, from that tab's table
//   theme stocks  redrawn when tab 4 is shown
//   the others    drawn at the next featured record or tab change
std::optional<MarketTable> ListToRebuild(MarketTable changed, int visible_tab);

// The six table pairs that the market feed keeps.
class MarketTables {
 public:
  MarketTables();

  const MarketTablePair& Get(MarketTable table) const;

  // Stores `record` in its table. A record of an unknown type changes
  // nothing. Never fails.
  //   "PEXTHEMA", "PEXTODAY", "PEXHOLD_", "PEXTOPPR", "PEXSPECI"
  //               their pair rotated: current becomes previous
  //   "PEXTLIST"  both theme-stock copies take the record, so a theme's stocks never flash
  //   "PEXHIST_"  no table (the event log takes the history)
  MarketStoreResult Store(const MarketRecord& record);
  // The same for a record given as the bytes that came off the wire (input
  // shorter than a record counts as padded with zero bytes, longer is cut):
  // the bytes go straight into their table, with no copy on the way.
  MarketStoreResult Store(std::span<const std::uint8_t> record);

 private:
  MarketTablePair& Pair(MarketTable table);
  void Rotate(MarketTable table, std::span<const std::uint8_t> record);

  std::vector<MarketTablePair> pairs_;  // on the heap: twelve records of 9616 bytes
};

}  // namespace pex
