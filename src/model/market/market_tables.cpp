#include "model/market/market_tables.h"

#include <algorithm>

namespace pex {
namespace {

// Copies a record's bytes into `to`, padded with zeros or cut to its size.
void Store(MarketRecord& to, std::span<const std::uint8_t> bytes) {
  const std::span<std::uint8_t> out = to.mutable_bytes();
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

MarketTables::MarketTables() : pairs_(kMarketTableCount) {}

const MarketTablePair& MarketTables::Get(MarketTable table) const {
  return pairs_[static_cast<std::size_t>(table)];
}

MarketTablePair& MarketTables::Pair(MarketTable table) {
  return pairs_[static_cast<std::size_t>(table)];
}

void MarketTables::Rotate(MarketTable table, std::span<const std::uint8_t> record) {
  MarketTablePair& pair = Pair(table);
  pair.previous = pair.current;
  Store(pair.current, record);
}

MarketDispatchResult MarketTables::Dispatch(const MarketRecord& record, int active_tab) {
  return DispatchBytes(record.bytes(), active_tab);
}

MarketDispatchResult MarketTables::DispatchBytes(std::span<const std::uint8_t> record, int active_tab) {
  MarketDispatchResult result;
  result.type = ClassifyMarketRecord(record);
  auto step = [&](MarketOperation operation, MarketTable table = MarketTable::kTheme) {
    const int kind = operation == MarketOperation::kBuildSignalGrid ? ListKindOfTable(table) : 0;
    result.steps.push_back(MarketStep{operation, table, kind});
  };

  switch (result.type) {
    case MarketRecordType::kThemeList:
      Rotate(MarketTable::kTheme, record);
      result.stored = MarketTable::kTheme;
      step(MarketOperation::kBuildThemeGrid);
      step(MarketOperation::kCBoxOrdWinChange);
      break;
    case MarketRecordType::kToday:
      Rotate(MarketTable::kToday, record);
      result.stored = MarketTable::kToday;
      step(MarketOperation::kLogPositionChanges, MarketTable::kToday);
      break;
    case MarketRecordType::kHoldings:
      Rotate(MarketTable::kHoldings, record);
      result.stored = MarketTable::kHoldings;
      step(MarketOperation::kLogPositionChanges, MarketTable::kHoldings);
      break;
    case MarketRecordType::kNewHigh:
      // Stored only: the grid shows it at the next featured record or tab change.
      Rotate(MarketTable::kNewHigh, record);
      result.stored = MarketTable::kNewHigh;
      break;
    case MarketRecordType::kFeatured:
      Rotate(MarketTable::kFeatured, record);
      result.stored = MarketTable::kFeatured;
      // The featured record is the beat that redraws whichever of tabs 0-3 is shown.
      if (active_tab >= 0 && active_tab < kThemeStocksTab) {
        step(MarketOperation::kBuildSignalGrid, *TableOfTab(active_tab));
      }
      break;
    case MarketRecordType::kThemeStocks: {
      // Both copies take the answer, so a theme's stocks never flash.
      MarketTablePair& pair = Pair(MarketTable::kThemeStocks);
      Store(pair.current, record);
      pair.previous = pair.current;
      result.stored = MarketTable::kThemeStocks;
      if (active_tab == kThemeStocksTab) {
        step(MarketOperation::kBuildSignalGrid, MarketTable::kThemeStocks);
      }
      break;
    }
    case MarketRecordType::kHistory:
      step(MarketOperation::kLogHistory);
      break;
    case MarketRecordType::kUnknown:
      break;
  }
  return result;
}

MarketDispatchResult MarketTables::Dispatch(const MarketRecord& record, int active_tab,
                                            MarketDispatchListener& listener) {
  MarketDispatchResult result = Dispatch(record, active_tab);
  RunSteps(result, record, listener);
  return result;
}

MarketDispatchResult MarketTables::Dispatch(std::span<const std::uint8_t> record, int active_tab,
                                            MarketDispatchListener& listener) {
  MarketDispatchResult result = DispatchBytes(record, active_tab);
  if (result.stored) {
    RunSteps(result, Get(*result.stored).current, listener);  // the record as stored
  } else if (!result.steps.empty()) {
    RunSteps(result, MarketRecord::FromBytes(record), listener);  // the history, kept nowhere
  }
  return result;
}

void MarketTables::RunSteps(const MarketDispatchResult& result, const MarketRecord& record,
                            MarketDispatchListener& listener) const {
  for (const MarketStep& s : result.steps) {
    const MarketTablePair& pair = Get(s.table);
    switch (s.operation) {
      case MarketOperation::kBuildThemeGrid: listener.BuildThemeGrid(); break;
      case MarketOperation::kCBoxOrdWinChange: listener.CBoxOrdWinChange(); break;
      case MarketOperation::kLogPositionChanges:
        listener.LogPositionChanges(pair.current, pair.previous);
        break;
      case MarketOperation::kBuildSignalGrid:
        listener.BuildSignalGrid(pair.current, pair.previous, s.list_kind);
        break;
      case MarketOperation::kLogHistory: listener.LogHistory(record); break;
    }
  }
}

}  // namespace pex
