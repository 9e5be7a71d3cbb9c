#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pex {

// Builds one fixed-size record, zero-filled. Writes that would reach past the
// end of the record are dropped, so a bad offset never corrupts memory.
class RecordWriter {
 public:
  explicit RecordWriter(std::size_t size) : bytes_(size, 0) {}

  // Writes `text` as a short string of `capacity`, cut to the capacity in bytes.
  void WriteShortString(std::size_t offset, std::size_t capacity, std::string_view text);
  // Writes a raw length byte and text, for building malformed records in tests
  // and in the simulator's fault modes. The text is cut to the capacity.
  void WriteRawShortString(std::size_t offset, std::size_t capacity, std::uint8_t length_byte,
                           std::string_view text);
  void WriteInt32(std::size_t offset, std::int32_t value);
  void WriteDouble(std::size_t offset, double value);
  void WriteExtended(std::size_t offset, double value);
  void WriteBytes(std::size_t offset, const void* data, std::size_t length);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  bool Fits(std::size_t offset, std::size_t length) const;

  std::vector<std::uint8_t> bytes_;
};

}  // namespace pex
