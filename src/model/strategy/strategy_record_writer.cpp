/*
 * Writes strategy records field by field into a zero-filled RecordWriter. The constructor places
 * the message type; entries and the count are written separately, and Finish copies the bytes into
 * a StrategyRecord. The free functions build whole records by writing entries 0 to n-1 and then
 * the count n.
 */
#include "model/strategy/strategy_record_writer.h"

#include <algorithm>

namespace pex {
namespace {

using namespace strategy_row;

// Keeps entry offsets inside the record. Index 100 would start at 16 + 312 × 100 = 31216, one past
// the last byte.
bool ValidEntry(int index) { return index >= 0 && index < kStrategyEntryCapacity; }

}  // namespace

StrategyRecordWriter::StrategyRecordWriter(std::string_view tag) : writer_(kStrategyRecordSize) {
  writer_.WriteShortString(kStrategyTypeOffset, kStrategyTypeCapacity, tag);
}

void StrategyRecordWriter::SetCount(std::int32_t count) {
  writer_.WriteInt32(kStrategyCountOffset, count);
}

void StrategyRecordWriter::WriteListEntry(int index, std::string_view name) {
  if (!ValidEntry(index)) return;
  writer_.WriteShortString(StrategyEntryOffset(index) + kListNameOffset, kListNameCapacity, name);
}

void StrategyRecordWriter::WriteResultRow(int index, const StrategyResultRow& row) {
  if (!ValidEntry(index)) return;
  const std::size_t base = StrategyEntryOffset(index);
  // When the length byte matches the text size, the normal write cuts the text to the field.
  // Otherwise the raw write keeps the given length byte, so a malformed code is reproduced as
  // given.
  if (row.code.length_byte == row.code.text.size()) {
    writer_.WriteShortString(base + kCodeOffset, kCodeCapacity, row.code.text);
  } else {
    writer_.WriteRawShortString(base + kCodeOffset, kCodeCapacity, row.code.length_byte,
                                row.code.text);
  }
  // The remaining fields go at their strategy_row offsets from the start of the entry.
  writer_.WriteShortString(base + kNameOffset, kNameCapacity, row.name);
  writer_.WriteInt32(base + kPriceOffset, row.price);
  writer_.WriteInt32(base + kReferencePriceOffset, row.reference_price);
  writer_.WriteInt32(base + kTradingValueOffset, row.trading_value);
  writer_.WriteInt32(base + kMarketCapOffset, row.market_cap);
  writer_.WriteDouble(base + kChangeRateOffset, row.change_rate);
}

StrategyRecord StrategyRecordWriter::Finish() const {
  // Finish copies the bytes and leaves the writer unchanged, so it can be called more than once.
  return StrategyRecord::FromBytes(writer_.bytes());
}

StrategyRecord WriteStrategyList(std::span<const std::string> names) {
  StrategyRecordWriter w(kTagStrategyList);
  // The count is capped at the record's capacity: 130 names give entries 0 to 99 and count 100.
  const int n = static_cast<int>(std::min<std::size_t>(names.size(), kStrategyEntryCapacity));
  for (int i = 0; i < n; ++i) w.WriteListEntry(i, names[static_cast<std::size_t>(i)]);
  // The count is written after the entries, so it always equals the number of entries written.
  w.SetCount(n);
  return w.Finish();
}

StrategyRecord WriteStrategyResult(std::span<const StrategyResultRow> rows) {
  StrategyRecordWriter w(kTagStrategyResult);
  const int n = static_cast<int>(std::min<std::size_t>(rows.size(), kStrategyEntryCapacity));
  for (int i = 0; i < n; ++i) w.WriteResultRow(i, rows[static_cast<std::size_t>(i)]);
  w.SetCount(n);
  return w.Finish();
}

// Nothing but the message type is written, so the count is 0 and every entry is zero.
StrategyRecord WriteStrategyListRequest() { return StrategyRecordWriter(kTagStrategyList).Finish(); }

StrategyRequest WriteStrategyRequest(std::int32_t index) {
  // A plain RecordWriter of 336 bytes is used here because a request is not a 31,216-byte strategy
  // record.
  RecordWriter w(kStrategyRequestSize);
  w.WriteShortString(kStrategyTypeOffset, kStrategyTypeCapacity, kTagStrategyResult);
  w.WriteInt32(kStrategyRequestIndexOffset, index);
  return StrategyRequest::FromBytes(w.bytes());
}

}  // namespace pex
