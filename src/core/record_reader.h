#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/short_string.h"

namespace pex {

// Reads the fields of one fixed-size record. Every read is bounds-checked: a
// field that reaches past the end of the record reads as empty text or 0.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }

  // The short string of `capacity` at `offset`. A length byte larger than the
  // capacity is read as the capacity: nothing past the field is ever read.
  ShortString ReadShortString(std::size_t offset, std::size_t capacity) const;
  // Just the text of that short string.
  std::string ReadText(std::size_t offset, std::size_t capacity) const;
  // True when the short string at `offset` equals `tag` exactly (length byte
  // and every text byte).
  bool ShortStringIs(std::size_t offset, std::size_t capacity, std::string_view tag) const;

  std::int32_t ReadInt32(std::size_t offset) const;
  double ReadDouble(std::size_t offset) const;
  // An 80-bit x87 extended real, converted to a double (see extended_real.h).
  double ReadExtended(std::size_t offset) const;

 private:
  bool Fits(std::size_t offset, std::size_t length) const;

  std::span<const std::uint8_t> bytes_;
};

}  // namespace pex
