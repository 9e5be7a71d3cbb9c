#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/date_time.h"
#include "model/market/event_log.h"
#include "model/market/market_tables.h"

namespace pex {

// What one market record changed.
struct MarketUpdate {
  MarketRecordType type = MarketRecordType::kUnknown;  // kUnknown: the record was dropped
  std::optional<MarketTable> stored;                   // the pair that took the record
  // Lines the record added to the event log: entries and exits found by
  // comparing a today or holdings pair, or the rows of a history record.
  LoggedEvents events;

  bool dropped() const { return type == MarketRecordType::kUnknown; }
  // Entries and exits of a position list: these sound the alarm. History
  // lines never do.
  bool positions_changed() const {
    return !events.lines.empty() && type != MarketRecordType::kHistory;
  }
};

// Everything the market feed has told the client: the six table pairs and
// the event log of entries and exits.
class MarketState {
 public:
  explicit MarketState(std::size_t log_capacity = EventLog::kDefaultCapacity)
      : event_log_(log_capacity) {}

  // Stores one record off the wire and logs what it says (bytes short of a
  // record count as padded with zeros, longer ones are cut; an unknown type
  // changes nothing). Position changes are stamped `now`.
  MarketUpdate Apply(std::span<const std::uint8_t> record, DateTime now);

  const MarketTables& tables() const { return tables_; }
  const EventLog& event_log() const { return event_log_; }
  // Puts a line of the client's own on top of the event log.
  LoggedEvents LogLine(std::string line);

 private:
  MarketTables tables_;
  EventLog event_log_;
};

}  // namespace pex
