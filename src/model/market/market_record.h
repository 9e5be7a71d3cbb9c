#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/short_string.h"

namespace pex {

// Every message of the market feed, in both directions, is one record of
// 9616 bytes: a 16-byte head (message type, reserved bytes, row count)
// followed by 60 rows of 160 bytes.
inline constexpr std::size_t kMarketHeadSize = 16;
inline constexpr std::size_t kMarketRowSize = 160;
inline constexpr int kMarketRowCapacity = 60;
inline constexpr std::size_t kMarketRecordSize = 9616;
static_assert(kMarketHeadSize + kMarketRowSize * kMarketRowCapacity == kMarketRecordSize);

// Head fields.
inline constexpr std::size_t kMarketTypeOffset = 0;
inline constexpr std::size_t kMarketTypeCapacity = 8;
inline constexpr std::size_t kMarketRowCountOffset = 12;
static_assert(kMarketTypeOffset + kMarketTypeCapacity + 1 <= kMarketRowCountOffset);
static_assert(kMarketRowCountOffset + 4 == kMarketHeadSize);

// The message types, all eight characters.
inline constexpr std::string_view kTagThemeList = "PEXTHEMA";
inline constexpr std::string_view kTagToday = "PEXTODAY";
inline constexpr std::string_view kTagHoldings = "PEXHOLD_";
inline constexpr std::string_view kTagNewHigh = "PEXTOPPR";
inline constexpr std::string_view kTagFeatured = "PEXSPECI";
inline constexpr std::string_view kTagThemeStocks = "PEXTLIST";  // also the client's request
inline constexpr std::string_view kTagHistory = "PEXHIST_";

// Offset of row `index` (0 to 59) in a record.
constexpr std::size_t MarketRowOffset(int index) {
  return kMarketHeadSize + kMarketRowSize * static_cast<std::size_t>(index);
}

// One whole market record, kept as the bytes that came off the wire. A
// default record is all zero: empty message type, row count 0.
class MarketRecord {
 public:
  using Bytes = std::array<std::uint8_t, kMarketRecordSize>;

  MarketRecord() : bytes_{} {}
  explicit MarketRecord(const Bytes& bytes) : bytes_(bytes) {}

  // Copies a record out of `bytes`. Input shorter than a record is padded
  // with zero bytes and input longer than a record is cut.
  static MarketRecord FromBytes(std::span<const std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::span<std::uint8_t> mutable_bytes() { return bytes_; }

  // The message type as it stands, length byte included.
  ShortString MessageType() const;
  // True when the message type equals `tag` as a whole short string.
  bool Is(std::string_view tag) const;
  // The row count as sent, which may be anything.
  std::int32_t RawRowCount() const;
  // The number of rows to walk: the sent count clamped to 0..60.
  int RowCount() const;

  friend bool operator==(const MarketRecord&, const MarketRecord&) = default;

 private:
  Bytes bytes_;
};

// The seven kinds of market record, and kUnknown for any other type.
enum class MarketRecordType {
  kUnknown,
  kThemeList,    // "PEXTHEMA"
  kToday,        // "PEXTODAY"
  kHoldings,     // "PEXHOLD_"
  kNewHigh,      // "PEXTOPPR"
  kFeatured,     // "PEXSPECI"
  kThemeStocks,  // "PEXTLIST"
  kHistory,      // "PEXHIST_"
};

// Recognises a record by its whole message type (length byte and
// characters). A prefix of a tag, a tag with a wrong length byte or any other
// text is kUnknown.
MarketRecordType ClassifyMarketRecord(const MarketRecord& record);
// The same for a record's bytes as they came off the wire.
MarketRecordType ClassifyMarketRecord(std::span<const std::uint8_t> bytes);

// The tag of a known type; empty for kUnknown.
std::string_view MarketTag(MarketRecordType type);

}  // namespace pex
