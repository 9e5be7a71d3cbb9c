/*
 * Builds zero-filled market records through a RecordWriter of kMarketRecordSize bytes. The
 * constructor stamps the message type, and each Write*Row method places one row's fields at
 * MarketRowOffset(index) plus the market_row field offsets. Finish turns the bytes into a
 * MarketRecord. The row count is a separate field that no row writer touches, so rows and count
 * may be written in any order before Finish. The whole-record helpers share one template that
 * writes rows in order and then sets the count.
 */
#include "model/market/market_record_writer.h"

#include <algorithm>

namespace pex {
namespace {

using namespace market_row;

// Index range shared by the three row writers; anything outside it makes them return without
// writing.
bool ValidRow(int index) { return index >= 0 && index < kMarketRowCapacity; }

void WriteShort(RecordWriter& w, std::size_t offset, std::size_t capacity, const ShortString& s) {
  // A matching length byte lets the normal writer set the length and cut the text to the field. A
  // mismatch goes through the raw writer so the disagreeing length byte survives as given.
  if (s.length_byte == s.text.size()) {
    w.WriteShortString(offset, capacity, s.text);
  } else {
    w.WriteRawShortString(offset, capacity, s.length_byte, s.text);
  }
}

template <typename Row, typename WriteRow>
MarketRecord WriteRecord(std::string_view tag, std::span<const Row> rows, WriteRow write_row) {
  MarketRecordWriter w(tag);
  // Clamped to the row capacity, and the same clamped number becomes the row count: 75 rows give n
  // = 60, so the written rows and the count always agree.
  const int n = static_cast<int>(std::min<std::size_t>(rows.size(), kMarketRowCapacity));
  // write_row is a pointer to a MarketRecordWriter member, called on the local writer with .*.
  for (int i = 0; i < n; ++i) (w.*write_row)(i, rows[static_cast<std::size_t>(i)]);
  w.SetRowCount(n);
  return w.Finish();
}

}  // namespace

MarketRecordWriter::MarketRecordWriter(std::string_view tag) : writer_(kMarketRecordSize) {
  writer_.WriteShortString(kMarketTypeOffset, kMarketTypeCapacity, tag);
}

void MarketRecordWriter::SetRowCount(std::int32_t count) {
  writer_.WriteInt32(kMarketRowCountOffset, count);
}

void MarketRecordWriter::WriteSignalRow(int index, const SignalRow& row) {
  if (!ValidRow(index)) return;
  const std::size_t base = MarketRowOffset(index);
  // Only the code goes through WriteShort, so it is the only field that can carry a mismatched
  // length byte; name and signal type are always cut to their capacity.
  WriteShort(writer_, base + kCodeOffset, kCodeCapacity, row.code);
  writer_.WriteShortString(base + kNameOffset, kNameCapacity, row.name);
  writer_.WriteShortString(base + kSignalTypeOffset, kSignalTypeCapacity, row.signal_type);
  writer_.WriteInt32(base + kPriceOffset, row.price);
  writer_.WriteInt32(base + kAveragePriceOffset, row.average_price);
  writer_.WriteInt32(base + kEntryTimeOffset, row.entry_time);
  writer_.WriteInt32(base + kEntryPriceOffset, row.entry_price);
  writer_.WriteInt32(base + kPartialExitPriceOffset, row.partial_exit_price);
  writer_.WriteInt32(base + kTradingValueOffset, row.trading_value);
  // Both rates are stored as extended reals of kExtendedSize bytes, after the int32 fields.
  writer_.WriteExtended(base + kChangeRateOffset, row.change_rate);
  writer_.WriteExtended(base + kReturnOffset, row.return_rate);
}

void MarketRecordWriter::WriteThemeRow(int index, const ThemeRow& row) {
  if (!ValidRow(index)) return;
  const std::size_t base = MarketRowOffset(index);
  WriteShort(writer_, base + kCodeOffset, kCodeCapacity, row.code);
  writer_.WriteShortString(base + kNameOffset, kNameCapacity, row.name);
  writer_.WriteExtended(base + kChangeRateOffset, row.change_rate);
}

void MarketRecordWriter::WriteHistoryRow(int index, const HistoryRow& row) {
  if (!ValidRow(index)) return;
  const std::size_t base = MarketRowOffset(index);
  // The history layout has no code field; signal_code and price use offsets 64 and 68, the bytes
  // of price and average_price in the signal layout.
  writer_.WriteShortString(base + kNameOffset, kNameCapacity, row.name);
  writer_.WriteInt32(base + kSignalCodeOffset, row.signal_code);
  writer_.WriteInt32(base + kEventPriceOffset, row.price);
  writer_.WriteExtended(base + kEventTimeOffset, row.time);
}

// Finish is const and leaves the writer's bytes unchanged, so it can be called again after more
// writes.
MarketRecord MarketRecordWriter::Finish() const { return MarketRecord::FromBytes(writer_.bytes()); }

MarketRecord WriteSignalRecord(std::string_view tag, std::span<const SignalRow> rows) {
  return WriteRecord(tag, rows, &MarketRecordWriter::WriteSignalRow);
}

MarketRecord WriteThemeRecord(std::span<const ThemeRow> rows) {
  return WriteRecord(kTagThemeList, rows, &MarketRecordWriter::WriteThemeRow);
}

MarketRecord WriteHistoryRecord(std::span<const HistoryRow> rows) {
  return WriteRecord(kTagHistory, rows, &MarketRecordWriter::WriteHistoryRow);
}

MarketRecord WriteThemeStocksRequest(std::string_view theme_code) {
  MarketRecordWriter w(kTagThemeStocks);
  // Written through raw() because no row type fits a bare code; the row count is never set and
  // stays 0.
  w.raw().WriteShortString(MarketRowOffset(0) + kCodeOffset, kCodeCapacity, theme_code);
  return w.Finish();
}

ShortString ThemeStocksRequestCode(const MarketRecord& request) {
  // Signal and theme rows keep the code at the same offset, so the signal decoder reads it. Row 0
  // is read even though such a request's row count is 0.
  return DecodeSignalRow(request, 0).code;
}

}  // namespace pex
