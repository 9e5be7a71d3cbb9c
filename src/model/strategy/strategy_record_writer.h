#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/record_writer.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_rows.h"

namespace pex {

// Builds one 31,216-byte strategy record byte by byte, zero-filled, the way
// the server sends them. Used by the simulator and by tests; tests also use
// raw() and SetCount() to build malformed records.
class StrategyRecordWriter {
 public:
  // A record of message type `tag` (cut to 8 bytes) with count 0.
  explicit StrategyRecordWriter(std::string_view tag);

  // Writes the count field exactly as given, even outside 0..100.
  void SetCount(std::int32_t count);
  // Write entry `index` as a list entry (display name, CP949, cut to 255
  // bytes) or as a result row; an index outside 0..99 is ignored and the
  // count is left as it is. A code whose length byte disagrees with its text
  // is written with that length byte; otherwise texts are cut to their field.
  void WriteListEntry(int index, std::string_view name);
  void WriteResultRow(int index, const StrategyResultRow& row);

  RecordWriter& raw() { return writer_; }
  StrategyRecord Finish() const;

 private:
  RecordWriter writer_;
};

// Whole records: the entries in order, the count being their number.
// Entries past the 100th are dropped.
StrategyRecord WriteStrategyList(std::span<const std::string> names);  // "SIG_LIST", CP949 names
StrategyRecord WriteStrategyResult(std::span<const StrategyResultRow> rows);  // "KIVO_SIG"

// The client's requests. The list request is a whole 31,216-byte record of
// type "SIG_LIST" with every other byte zero; the strategy request is 336
// bytes of type "KIVO_SIG" with `index` at offset 308 and every other byte zero.
StrategyRecord WriteStrategyListRequest();
StrategyRequest WriteStrategyRequest(std::int32_t index);

}  // namespace pex
