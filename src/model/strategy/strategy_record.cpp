/*
 * Reads fields from strategy records and requests held as fixed-size byte buffers, using
 * RecordReader at the header's offsets. FromBytes fits input of any length into that fixed size.
 * Because of this, every field read stays inside the buffer.
 */
#include "model/strategy/strategy_record.h"

#include <algorithm>

#include "core/record_reader.h"

namespace pex {

StrategyRecord StrategyRecord::FromBytes(std::span<const std::uint8_t> bytes) {
  StrategyRecord record;
  // Only the first n bytes are copied over the zero-filled buffer. A 10-byte input therefore
  // leaves the count field, at offsets 12 to 15, zero.
  const std::size_t n = std::min(bytes.size(), kStrategyRecordSize);
  std::copy_n(bytes.begin(), n, record.bytes_.begin());
  return record;
}

ShortString StrategyRecord::MessageType() const {
  return RecordReader(bytes_).ReadShortString(kStrategyTypeOffset, kStrategyTypeCapacity);
}

bool StrategyRecord::Is(std::string_view tag) const {
  return RecordReader(bytes_).ShortStringIs(kStrategyTypeOffset, kStrategyTypeCapacity, tag);
}

std::int32_t StrategyRecord::RawCount() const {
  return RecordReader(bytes_).ReadInt32(kStrategyCountOffset);
}

int StrategyRecord::Count() const {
  // A raw count of -3 walks 0 entries and 250 walks 100, so loops over entries stay within the
  // record.
  return std::clamp<std::int32_t>(RawCount(), 0, kStrategyEntryCapacity);
}

StrategyRecordType ClassifyStrategyRecord(const StrategyRecord& record) {
  // The list is tested first, then the result, each on its own.
  if (record.Is(kTagStrategyList)) return StrategyRecordType::kList;
  // This is reached only when the list test failed, so a record is never both kinds.
  if (record.Is(kTagStrategyResult)) return StrategyRecordType::kResult;
  return StrategyRecordType::kUnknown;
}

StrategyRequest StrategyRequest::FromBytes(std::span<const std::uint8_t> bytes) {
  StrategyRequest request;
  const std::size_t n = std::min(bytes.size(), kStrategyRequestSize);
  std::copy_n(bytes.begin(), n, request.bytes_.begin());
  return request;
}

// Only the message type is checked; the index may hold any value.
bool StrategyRequest::IsValid() const {
  return RecordReader(bytes_).ShortStringIs(kStrategyTypeOffset, kStrategyTypeCapacity,
                                            kTagStrategyResult);
}

std::int32_t StrategyRequest::Index() const {
  return RecordReader(bytes_).ReadInt32(kStrategyRequestIndexOffset);
}

}  // namespace pex
