/*
 * Decodes little-endian fields from a byte span. Each read first checks with Fits that the whole
 * field lies inside the span, and returns an empty or zero value otherwise.
 */
#include "core/record_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/extended_real.h"

namespace pex {

bool RecordReader::Fits(std::size_t offset, std::size_t length) const {
  // Subtracting rather than adding offset and length cannot overflow, and an offset equal to the
  // size still fits a zero-length field.
  return offset <= bytes_.size() && length <= bytes_.size() - offset;
}

ShortString RecordReader::ReadShortString(std::size_t offset, std::size_t capacity) const {
  // The field spans the length byte plus capacity text bytes, so a record too short for that reads
  // as empty even when the length byte is small.
  if (!Fits(offset, capacity + 1)) return {};
  const std::uint8_t length_byte = bytes_[offset];
  const std::size_t n = std::min<std::size_t>(length_byte, capacity);
  const char* text = reinterpret_cast<const char*>(bytes_.data() + offset + 1);
  // The length byte is kept as read, even when it exceeds the text taken.
  return ShortString{length_byte, std::string(text, n)};
}

std::string RecordReader::ReadText(std::size_t offset, std::size_t capacity) const {
  return ReadShortString(offset, capacity).text;
}

bool RecordReader::ShortStringIs(std::size_t offset, std::size_t capacity,
                                 std::string_view tag) const {
  // ReadShortString(offset, capacity) == ShortString::Of(tag), without
  // building either: this runs for every record of both feeds.
  const std::size_t n = std::min<std::size_t>(tag.size(), 255);
  // A field past the end matches only an empty tag.
  if (!Fits(offset, capacity + 1)) return n == 0;
  if (bytes_[offset] != n || n > capacity) return false;
  return std::equal(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(n),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

std::int32_t RecordReader::ReadInt32(std::size_t offset) const {
  if (!Fits(offset, 4)) return 0;
  std::uint32_t v = 0;
  // Bytes are assembled from high to low, so 01 00 00 00 reads as 1.
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[offset + i];
  return static_cast<std::int32_t>(v);
}

double RecordReader::ReadDouble(std::size_t offset) const {
  if (!Fits(offset, 8)) return 0.0;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes_[offset + i];
  return std::bit_cast<double>(v);
}

double RecordReader::ReadExtended(std::size_t offset) const {
  if (!Fits(offset, 10)) return 0.0;
  ExtendedBytes raw{};
  std::copy_n(bytes_.begin() + offset, 10, raw.begin());
  return ExtendedToDouble(raw);
}

}  // namespace pex
