/*
 * Decodes the rows of a market record into SignalRow, ThemeRow and HistoryRow values. Each
 * single-row decoder views one row as a kMarketRowSize subspan at MarketRowOffset(index) and reads
 * its fields at the market_row offsets through a RecordReader. The list decoders run one of these
 * over indexes 0 to RowCount()-1 through a shared template. DecodeSignalList adds the record's
 * message type to the decoded signal rows.
 */
#include "model/market/market_rows.h"

#include "core/record_reader.h"

namespace pex {
namespace {

using namespace market_row;

bool ValidRow(int index) { return index >= 0 && index < kMarketRowCapacity; }

template <typename Row, typename Decode>
std::vector<Row> DecodeRows(const MarketRecord& record, Decode decode) {
  std::vector<Row> rows;
  const int n = record.RowCount();
  rows.reserve(static_cast<std::size_t>(n));
  // Rows are decoded one per index up to the record's count; a count of 0 gives an empty vector.
  for (int i = 0; i < n; ++i) rows.push_back(decode(record, i));
  return rows;
}

}  // namespace

SignalRow DecodeSignalRow(const MarketRecord& record, int index) {
  SignalRow row;
  if (!ValidRow(index)) return row;
  // Offsets below are relative to the row start, and the subspan keeps every read inside this one
  // row.
  const RecordReader r(record.bytes().subspan(MarketRowOffset(index), kMarketRowSize));
  // The code keeps its length byte as a ShortString; name and signal type are read as plain text.
  row.code = r.ReadShortString(kCodeOffset, kCodeCapacity);
  row.name = r.ReadText(kNameOffset, kNameCapacity);
  row.signal_type = r.ReadText(kSignalTypeOffset, kSignalTypeCapacity);
  row.price = r.ReadInt32(kPriceOffset);
  row.average_price = r.ReadInt32(kAveragePriceOffset);
  row.entry_time = r.ReadInt32(kEntryTimeOffset);
  row.entry_price = r.ReadInt32(kEntryPriceOffset);
  row.partial_exit_price = r.ReadInt32(kPartialExitPriceOffset);
  row.trading_value = r.ReadInt32(kTradingValueOffset);
  row.change_rate = r.ReadExtended(kChangeRateOffset);
  row.return_rate = r.ReadExtended(kReturnOffset);
  return row;
}

ThemeRow DecodeThemeRow(const MarketRecord& record, int index) {
  ThemeRow row;
  if (!ValidRow(index)) return row;
  const RecordReader r(record.bytes().subspan(MarketRowOffset(index), kMarketRowSize));
  row.code = r.ReadShortString(kCodeOffset, kCodeCapacity);
  row.name = r.ReadText(kNameOffset, kNameCapacity);
  row.change_rate = r.ReadExtended(kChangeRateOffset);
  return row;
}

HistoryRow DecodeHistoryRow(const MarketRecord& record, int index) {
  HistoryRow row;
  if (!ValidRow(index)) return row;
  const RecordReader r(record.bytes().subspan(MarketRowOffset(index), kMarketRowSize));
  // The name shares the signal layout's offset; the time is read as an extended real into a
  // DateTime.
  row.name = r.ReadText(kNameOffset, kNameCapacity);
  row.signal_code = r.ReadInt32(kSignalCodeOffset);
  row.price = r.ReadInt32(kEventPriceOffset);
  row.time = r.ReadExtended(kEventTimeOffset);
  return row;
}

std::vector<SignalRow> DecodeSignalRows(const MarketRecord& record) {
  // The decoder function is passed by name and called once per row index.
  return DecodeRows<SignalRow>(record, DecodeSignalRow);
}

std::vector<ThemeRow> DecodeThemeRows(const MarketRecord& record) {
  return DecodeRows<ThemeRow>(record, DecodeThemeRow);
}

std::vector<HistoryRow> DecodeHistoryRows(const MarketRecord& record) {
  return DecodeRows<HistoryRow>(record, DecodeHistoryRow);
}

SignalList DecodeSignalList(const MarketRecord& record) {
  return SignalList{record.MessageType(), DecodeSignalRows(record)};
}

}  // namespace pex
