/*
 * Fills a zero-initialised byte buffer field by field at caller-given offsets. Every write is
 * checked through Fits first, and one that does not lie wholly inside the buffer writes nothing.
 * Numbers are stored least significant byte first, and short strings as a length byte followed by
 * text.
 */
#include "core/record_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/extended_real.h"

namespace pex {

bool RecordWriter::Fits(std::size_t offset, std::size_t length) const {
  // Checks length against the room left after offset, not offset + length against the size, so the
  // sum cannot wrap; size 10, offset 8, length 4 gives 4 > 2, so the write is rejected.
  return offset <= bytes_.size() && length <= bytes_.size() - offset;
}

void RecordWriter::WriteShortString(std::size_t offset, std::size_t capacity,
                                    std::string_view text) {
  // For example, a 300-byte text in a 400-byte field gets length byte 255.
  const std::size_t n = std::min({text.size(), capacity, std::size_t{255}});
  WriteRawShortString(offset, capacity, static_cast<std::uint8_t>(n), text);
}

void RecordWriter::WriteRawShortString(std::size_t offset, std::size_t capacity,
                                       std::uint8_t length_byte, std::string_view text) {
  // The check covers the length byte plus the whole capacity, so an overhanging field is dropped
  // entirely.
  if (!Fits(offset, capacity + 1)) return;
  bytes_[offset] = length_byte;
  const std::size_t n = std::min(text.size(), capacity);
  std::memcpy(bytes_.data() + offset + 1, text.data(), n);
}

void RecordWriter::WriteInt32(std::size_t offset, std::int32_t value) {
  if (!Fits(offset, 4)) return;
  auto v = static_cast<std::uint32_t>(value);
  // Byte i takes bits 8i to 8i+7, whatever the host order; 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void RecordWriter::WriteDouble(std::size_t offset, double value) {
  if (!Fits(offset, 8)) return;
  auto v = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void RecordWriter::WriteExtended(std::size_t offset, double value) {
  const ExtendedBytes raw = DoubleToExtended(value);
  WriteBytes(offset, raw.data(), raw.size());
}

void RecordWriter::WriteBytes(std::size_t offset, const void* data, std::size_t length) {
  if (!Fits(offset, length)) return;
  std::memcpy(bytes_.data() + offset, data, length);
}

}  // namespace pex
