#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/record_writer.h"
#include "model/market/market_record.h"
#include "model/market/market_rows.h"

namespace pex {

// Builds one market record byte by byte, zero-filled, the way the server
// sends them. Used by the simulator and by tests; tests also use raw() and
// SetRowCount() to build malformed records.
class MarketRecordWriter {
 public:
  // A record of message type `tag` (cut to 8 bytes) with row count 0.
  explicit MarketRecordWriter(std::string_view tag);

  // Writes the row count field exactly as given, even outside 0..60.
  void SetRowCount(std::int32_t count);
  // Write row `index`; an index outside 0..59 is ignored. The row count is
  // left as it is. A short string whose length byte disagrees with its text
  // is written with that length byte; otherwise the text is cut to the field.
  void WriteSignalRow(int index, const SignalRow& row);
  void WriteThemeRow(int index, const ThemeRow& row);
  void WriteHistoryRow(int index, const HistoryRow& row);

  RecordWriter& raw() { return writer_; }
  MarketRecord Finish() const;

 private:
  RecordWriter writer_;
};

// Whole records: the rows in order, the row count being their number. Rows
// past the 60th are dropped.
MarketRecord WriteSignalRecord(std::string_view tag, std::span<const SignalRow> rows);
MarketRecord WriteThemeRecord(std::span<const ThemeRow> rows);      // "PEXTHEMA"
MarketRecord WriteHistoryRecord(std::span<const HistoryRow> rows);  // "PEXHIST_"

// The client's request for the stocks of one theme: message type "PEXTLIST",
// the theme code (cut to 10 bytes) as the code field of row 0, every other
// byte zero, the row count included.
MarketRecord WriteThemeStocksRequest(std::string_view theme_code);

// The theme code that a "PEXTLIST" request asks for (the code field of row 0).
ShortString ThemeStocksRequestCode(const MarketRecord& request);

}  // namespace pex
