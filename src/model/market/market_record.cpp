/*
 * Wraps one fixed-size feed record's bytes and reads its head fields through RecordReader.
 * ClassifyMarketRecord tests the message type against each type's tag from MarketTag until one
 * matches. MarketTag, kOrder and the enum must list the same types.
 */
#include "model/market/market_record.h"

#include <algorithm>

#include "core/record_reader.h"

namespace pex {

MarketRecord MarketRecord::FromBytes(std::span<const std::uint8_t> bytes) {
  MarketRecord record;
  // For example, 100 input bytes fill the first 100 bytes and the rest stay zero from the default
  // constructor; 10000 input bytes are cut to the first 9616.
  const std::size_t n = std::min(bytes.size(), kMarketRecordSize);
  std::copy_n(bytes.begin(), n, record.bytes_.begin());
  return record;
}

ShortString MarketRecord::MessageType() const {
  return RecordReader(bytes_).ReadShortString(kMarketTypeOffset, kMarketTypeCapacity);
}

bool MarketRecord::Is(std::string_view tag) const {
  return RecordReader(bytes_).ShortStringIs(kMarketTypeOffset, kMarketTypeCapacity, tag);
}

std::int32_t MarketRecord::RawRowCount() const {
  return RecordReader(bytes_).ReadInt32(kMarketRowCountOffset);
}

int MarketRecord::RowCount() const {
  // A sent count of -5 becomes 0 and 200 becomes 60, so row walks never leave the record.
  return std::clamp<std::int32_t>(RawRowCount(), 0, kMarketRowCapacity);
}

MarketRecordType ClassifyMarketRecord(const MarketRecord& record) {
  return ClassifyMarketRecord(record.bytes());
}

MarketRecordType ClassifyMarketRecord(std::span<const std::uint8_t> bytes) {
  // Each tag is tested on its own, in the feed's fixed order.
  const RecordReader reader(bytes);
  // A type missing from this list is always classified as kUnknown, even when its tag exists.
  constexpr MarketRecordType kOrder[] = {
      MarketRecordType::kThemeList, MarketRecordType::kToday,       MarketRecordType::kHoldings,
      MarketRecordType::kNewHigh,   MarketRecordType::kFeatured,    MarketRecordType::kThemeStocks,
      MarketRecordType::kHistory,
  };
  for (MarketRecordType type : kOrder) {
    if (reader.ShortStringIs(kMarketTypeOffset, kMarketTypeCapacity, MarketTag(type))) return type;
  }
  return MarketRecordType::kUnknown;
}

std::string_view MarketTag(MarketRecordType type) {
  switch (type) {
    case MarketRecordType::kThemeList: return kTagThemeList;
    case MarketRecordType::kToday: return kTagToday;
    case MarketRecordType::kHoldings: return kTagHoldings;
    case MarketRecordType::kNewHigh: return kTagNewHigh;
    case MarketRecordType::kFeatured: return kTagFeatured;
    case MarketRecordType::kThemeStocks: return kTagThemeStocks;
    case MarketRecordType::kHistory: return kTagHistory;
    case MarketRecordType::kUnknown: break;
  }
  // kUnknown, and any value outside the enum, gets an empty view.
  return {};
}

}  // namespace pex
