#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/market/market_record.h"

namespace pex {

// The six tables that the main window keeps from the market feed.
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

// What the window must run after a record was stored, in order.
enum class MarketOperation {
  kBuildThemeGrid,      // rebuild the theme list from the theme table's current copy
  kCBoxOrdWinChange,    // search the broker screen again
  kLogPositionChanges,  // log entries and exits: current and previous copy of `table`
  kBuildSignalGrid,     // rebuild the main grid: current and previous copy of `table`, `list_kind`
  kLogHistory,          // write the dispatched record's history rows to the event log
};

struct MarketStep {
  MarketOperation operation = MarketOperation::kBuildThemeGrid;
  MarketTable table = MarketTable::kTheme;  // whose copies the operation receives
  int list_kind = 0;                        // kBuildSignalGrid only: 1 to 5

  friend bool operator==(const MarketStep&, const MarketStep&) = default;
};

// What one Dispatch did.
struct MarketDispatchResult {
  MarketRecordType type = MarketRecordType::kUnknown;  // kUnknown: the record was dropped
  std::optional<MarketTable> stored;                   // the pair that took the record
  std::vector<MarketStep> steps;                       // to run in this order

  bool dropped() const { return type == MarketRecordType::kUnknown; }
};

// The operations a dispatch hands on, named as the window names them. The
// references point into the tables (or at the dispatched record) and are
// valid until the next Dispatch.
class MarketDispatchListener {
 public:
  virtual ~MarketDispatchListener() = default;
  virtual void BuildThemeGrid() = 0;
  virtual void CBoxOrdWinChange() = 0;
  virtual void LogPositionChanges(const MarketRecord& current, const MarketRecord& previous) = 0;
  virtual void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous,
                               int list_kind) = 0;
  virtual void LogHistory(const MarketRecord& record) = 0;
};

// The six table pairs and the dispatch of received market records.
class MarketTables {
 public:
  MarketTables();

  const MarketTablePair& Get(MarketTable table) const;

  // Stores `record` in its table and says what the window runs next; the
  // grid rebuilds depend on `active_tab` (0 to 5). A record of an unknown
  // type changes nothing and has no steps. Never fails.
  //   "PEXTHEMA"  theme pair rotated; build theme grid, then search the broker screen
  //   "PEXTODAY"  today pair rotated; log position changes of today
  //   "PEXHOLD_"  holdings pair rotated; log position changes of holdings
  //   "PEXTOPPR"  new-high pair rotated; nothing else
  //   "PEXSPECI"  featured pair rotated; tabs 0-3 rebuild their list from their own pair
  //   "PEXTLIST"  both theme-stock copies take the record; tab 4 rebuilds it
  //   "PEXHIST_"  no table; log the history
  MarketDispatchResult Dispatch(const MarketRecord& record, int active_tab);

  // Dispatch, then run the steps on `listener` with the copies they take.
  MarketDispatchResult Dispatch(const MarketRecord& record, int active_tab,
                                MarketDispatchListener& listener);
  // The same for a record given as the bytes that came off the wire (input
  // shorter than a record counts as padded with zero bytes, longer is cut):
  // the bytes go straight into their table, with no copy on the way.
  MarketDispatchResult Dispatch(std::span<const std::uint8_t> record, int active_tab,
                                MarketDispatchListener& listener);

  // Runs the steps of `result` on `listener`; `record` is the record that
  // was dispatched (the history is logged from it).
  void RunSteps(const MarketDispatchResult& result, const MarketRecord& record,
                MarketDispatchListener& listener) const;

 private:
  MarketTablePair& Pair(MarketTable table);
  MarketDispatchResult DispatchBytes(std::span<const std::uint8_t> record, int active_tab);
  void Rotate(MarketTable table, std::span<const std::uint8_t> record);

  std::vector<MarketTablePair> pairs_;  // on the heap: twelve records of 9616 bytes
};

}  // namespace pex
