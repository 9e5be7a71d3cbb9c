#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/short_string.h"

namespace pex {

// The strategy feed exchanges two record sizes. Everything the server sends,
// and the client's strategy-list request, is one record of 31,216 bytes: a
// 16-byte head (message type, reserved bytes, count) and 100 entries of 312
// bytes. The client's request for one strategy's result is 336 bytes.
inline constexpr std::size_t kStrategyHeadSize = 16;
inline constexpr std::size_t kStrategyEntrySize = 312;
inline constexpr int kStrategyEntryCapacity = 100;
inline constexpr std::size_t kStrategyRecordSize = 31216;
static_assert(kStrategyHeadSize + kStrategyEntrySize * kStrategyEntryCapacity == kStrategyRecordSize);

// Head fields, shared by both record sizes.
inline constexpr std::size_t kStrategyTypeOffset = 0;
inline constexpr std::size_t kStrategyTypeCapacity = 8;
inline constexpr std::size_t kStrategyCountOffset = 12;
static_assert(kStrategyTypeOffset + kStrategyTypeCapacity + 1 <= kStrategyCountOffset);
static_assert(kStrategyCountOffset + 4 == kStrategyHeadSize);

// The strategy request: message type, reserved bytes, the 0-based index of
// the chosen strategy in the last list received, reserved bytes.
inline constexpr std::size_t kStrategyRequestSize = 336;
inline constexpr std::size_t kStrategyRequestIndexOffset = 308;
static_assert(kStrategyTypeOffset + kStrategyTypeCapacity + 1 <= kStrategyRequestIndexOffset);
static_assert(kStrategyRequestIndexOffset + 4 + 24 == kStrategyRequestSize);

// The message types. "SIG_LIST" is both the client's list request and the
// server's list; "KIVO_SIG" both the client's request and the server's result.
inline constexpr std::string_view kTagStrategyList = "SIG_LIST";
inline constexpr std::string_view kTagStrategyResult = "KIVO_SIG";

// Offset of entry `index` (0 to 99) in a 31,216-byte record.
constexpr std::size_t StrategyEntryOffset(int index) {
  return kStrategyHeadSize + kStrategyEntrySize * static_cast<std::size_t>(index);
}

// One whole 31,216-byte record of the strategy feed, kept as the bytes that
// came off the wire. A default record is all zero: empty message type,
// count 0. The bytes live on the heap, so records are cheap to keep in
// containers and to move.
class StrategyRecord {
 public:
  StrategyRecord() : bytes_(kStrategyRecordSize, 0) {}

  // Copies a record out of `bytes`. Input shorter than a record is padded
  // with zero bytes and input longer than a record is cut.
  static StrategyRecord FromBytes(std::span<const std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::span<std::uint8_t> mutable_bytes() { return bytes_; }

  // The message type as it stands, length byte included.
  ShortString MessageType() const;
  // True when the message type equals `tag` as a whole short string.
  bool Is(std::string_view tag) const;
  // The count as sent, which may be anything.
  std::int32_t RawCount() const;
  // The number of entries to walk: the sent count clamped to 0..100.
  int Count() const;

  friend bool operator==(const StrategyRecord&, const StrategyRecord&) = default;

 private:
  std::vector<std::uint8_t> bytes_;  // always kStrategyRecordSize bytes
};

// The two kinds of 31,216-byte record, and kUnknown for any other type.
enum class StrategyRecordType {
  kUnknown,
  kList,    // "SIG_LIST": the strategy list (or, sent by a client, the list request)
  kResult,  // "KIVO_SIG": one strategy's result
};

// Recognises a record by its whole message type (length byte and the eight
// characters). "SIG_LIS" with length byte 7, a right text under a wrong
// length byte or any other text is kUnknown.
StrategyRecordType ClassifyStrategyRecord(const StrategyRecord& record);

// The client's 336-byte request for the result of one strategy.
class StrategyRequest {
 public:
  StrategyRequest() : bytes_(kStrategyRequestSize, 0) {}

  // Copies a request out of `bytes`, padded with zeros or cut to 336 bytes.
  static StrategyRequest FromBytes(std::span<const std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  std::span<std::uint8_t> mutable_bytes() { return bytes_; }

  // True when the message type is exactly "KIVO_SIG".
  bool IsValid() const;
  // The strategy index as sent, which may be any value.
  std::int32_t Index() const;

  friend bool operator==(const StrategyRequest&, const StrategyRequest&) = default;

 private:
  std::vector<std::uint8_t> bytes_;  // always kStrategyRequestSize bytes
};

}  // namespace pex
