/*
 * Reads entries of a strategy record by fixed field offsets. Each entry is a 312-byte slice read
 * through RecordReader. One entry becomes a result row, or the first Count() entries become rows
 * or list names, and the list names are turned into UTF-8 chooser texts.
 */
#include "model/strategy/strategy_rows.h"

#include "core/cp949.h"
#include "core/record_reader.h"

namespace pex {
namespace {

using namespace strategy_row;

// This checks against the record's capacity, not Count(), so a slot past the count can still be
// read.
bool ValidEntry(int index) { return index >= 0 && index < kStrategyEntryCapacity; }

RecordReader EntryReader(const StrategyRecord& record, int index) {
  // The reader sees only this entry's bytes, so the field offsets are relative to the entry start.
  return RecordReader(record.bytes().subspan(StrategyEntryOffset(index), kStrategyEntrySize));
}

}  // namespace

StrategyResultRow DecodeStrategyResultRow(const StrategyRecord& record, int index) {
  StrategyResultRow row;
  if (!ValidEntry(index)) return row;
  const RecordReader r = EntryReader(record, index);
  row.code = r.ReadShortString(kCodeOffset, kCodeCapacity);
  row.name = r.ReadText(kNameOffset, kNameCapacity);
  row.price = r.ReadInt32(kPriceOffset);
  row.reference_price = r.ReadInt32(kReferencePriceOffset);
  row.trading_value = r.ReadInt32(kTradingValueOffset);
  row.market_cap = r.ReadInt32(kMarketCapOffset);
  row.change_rate = r.ReadDouble(kChangeRateOffset);
  return row;
}

std::vector<StrategyResultRow> DecodeStrategyResultRows(const StrategyRecord& record) {
  std::vector<StrategyResultRow> rows;
  const int n = record.Count();
  rows.reserve(static_cast<std::size_t>(n));
  // The loop relies on Count() staying within 0..100; a larger count would give default rows from
  // ValidEntry.
  for (int i = 0; i < n; ++i) rows.push_back(DecodeStrategyResultRow(record, i));
  return rows;
}

std::vector<std::string> DecodeStrategyNames(const StrategyRecord& record) {
  std::vector<std::string> names;
  const int n = record.Count();
  names.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    names.push_back(EntryReader(record, i).ReadText(kListNameOffset, kListNameCapacity));
  }
  return names;
}

std::vector<std::string> StrategyChooserItems(const StrategyRecord& record) {
  std::vector<std::string> items = DecodeStrategyNames(record);
  // Each name is converted in place, so item i stays entry i.
  for (std::string& item : items) item = Cp949ToUtf8(item);
  return items;
}

}  // namespace pex
