/*
 * Connects the table store to the event log. Apply stores the record first, then by its type
 * either compares the updated pair or reads the history rows into the log. It returns one
 * MarketUpdate describing both. LogLine adds the client's own line to the same log.
 */
#include "model/market/market_state.h"

#include <utility>

namespace pex {

MarketUpdate MarketState::Apply(std::span<const std::uint8_t> record, DateTime now) {
  const MarketStoreResult stored = tables_.Store(record);
  MarketUpdate update;
  update.type = stored.type;
  update.stored = stored.stored;
  switch (stored.type) {
    case MarketRecordType::kToday:
    case MarketRecordType::kHoldings: {
      // Store sets stored for these two types, and the pair has already rotated, so current holds
      // this record and previous the one before.
      const MarketTablePair& pair = tables_.Get(*stored.stored);
      update.events = LogPositionChanges(pair.current, pair.previous, now, event_log_);
      const int tab = stored.type == MarketRecordType::kToday ? kTodayTab : kHoldingsTab;
      // Each event records the tab of the list it came from: today events get tab 0, holdings
      // events tab 1.
      for (PositionEvent& event : update.events.events) event.list_tab = tab;
      break;
    }
    case MarketRecordType::kHistory:
      // History is kept in no table: it is read from the bytes as received.
      update.events = LogHistory(MarketRecord::FromBytes(record), event_log_);
      break;
    default:
      break;
  }
  return update;
}

LoggedEvents MarketState::LogLine(std::string line) {
  LoggedEvents events;
  events.lines.push_back(line);
  // A true result from Prepend is counted as one dropped line.
  if (event_log_.Prepend(std::move(line))) ++events.dropped;
  return events;
}

}  // namespace pex
