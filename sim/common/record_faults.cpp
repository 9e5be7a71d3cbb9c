/*
 * Builds the byte patterns of the record-level faults and writes little-endian values into
 * records. GarbageRecord lays a near-miss type text at offset 0 through PutTag and adds a count
 * with PutInt32. OverstateLength takes its length bytes from LongLengthByte. BadExtended and
 * BadDouble supply reals that callers place with Put or PutDouble. Each writer checks the bounds
 * first and skips a write that does not fit, so callers may pass any offset.
 */
#include "sim/common/record_faults.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "sim/common/fault_mode.h"

namespace pex::sim {
namespace {

// Capacity of the type text at offset 0; PutTag never copies more letters than this, whatever the
// length byte says.
constexpr std::size_t kTypeCapacity = 8;

// Writes the length byte exactly as given, then at most 8 letters after it, so the two may
// disagree. For example, a 4-byte record takes the length byte and 3 letters at most, and an empty
// record is left untouched.
void PutTag(std::span<std::uint8_t> record, std::uint8_t length_byte, std::string_view text) {
  if (record.empty()) return;
  record[0] = length_byte;
  const std::size_t n = std::min({text.size(), kTypeCapacity, record.size() - 1});
  std::copy_n(text.begin(), n, record.begin() + 1);
}

}  // namespace

std::vector<std::uint8_t> GarbageRecord(std::size_t size, std::string_view tag, std::uint64_t turn) {
  std::vector<std::uint8_t> record(size, 0);
  // A tag longer than the capacity is cut to 8 letters, so every case below works on at most 8.
  const std::string text(tag.substr(0, kTypeCapacity));
  switch (turn % 6) {
    case 0:  // one character short: a prefix of a known type
      // For example, tag "ABCDE" gets length byte 4 over all five letters, so a client reads
      // "ABCD"; an empty tag gets length 0.
      PutTag(record, static_cast<std::uint8_t>(text.empty() ? 0 : text.size() - 1), text);
      break;
    case 1:  // the right letters under a length byte above the capacity
      PutTag(record, static_cast<std::uint8_t>(kTypeCapacity + 1), text);
      break;
    case 2: {  // the last letter changed
      std::string changed = text;
      // A last letter '!' becomes '?' and any other letter becomes '!', so the result never equals
      // the tag.
      if (!changed.empty()) changed.back() = changed.back() == '!' ? '?' : '!';
      PutTag(record, static_cast<std::uint8_t>(changed.size()), changed);
      break;
    }
    case 3: {  // lower case
      std::string lower = text;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      PutTag(record, static_cast<std::uint8_t>(lower.size()), lower);
      break;
    }
    case 4:
      std::fill(record.begin(), record.end(), 0xFF);
      break;
    default: {
      // A shift-and-xor sequence seeded from turn, so the same turn always yields the same bytes.
      std::uint64_t x = 0x9E3779B97F4A7C15ull ^ turn;
      for (std::uint8_t& b : record) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<std::uint8_t>(x);
      }
      // Never a known type by chance: the length byte is above the capacity.
      if (!record.empty()) record[0] = static_cast<std::uint8_t>(kTypeCapacity + 1 + record[0] % 100);
      break;
    }
  }
  // Only the four text cases get the count; the 0xFF and pseudo-random records keep every byte
  // they were given.
  if (turn % 6 < 4) PutInt32(record, 12, 5);  // a plausible count after the type
  return record;
}

void OverstateLength(std::span<std::uint8_t> record, std::size_t offset, std::size_t capacity,
                     std::uint64_t turn) {
  // An offset outside the record is ignored rather than written.
  if (offset < record.size()) record[offset] = LongLengthByte(capacity, turn);
}

std::array<std::uint8_t, 10> BadExtended(std::uint64_t turn) {
  struct Pattern {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
  };
  constexpr Pattern kPatterns[] = {
      {0xC000000000000000ull, 0x7FFF},  // quiet NaN
      {0x8000000000000000ull, 0x7FFF},  // +infinity
      {0x8000000000000000ull, 0xFFFF},  // -infinity
      {0x8000000000000001ull, 0x7FFF},  // signalling NaN
      {0x4000000000000000ull, 0x7FFF},  // NaN without the integer bit
      {0x8000000000000000ull, 0x7FFE},  // about 1.19e4932
      {0xFFFFFFFFFFFFFFFFull, 0xFFFE},  // about -1.19e4932
      {0x4000000000000000ull, 0x3FFF},  // unnormal
  };
  // The eight patterns cycle with turn; for example, turn 9 picks the second one, +infinity.
  const Pattern& p = kPatterns[turn % std::size(kPatterns)];
  std::array<std::uint8_t, 10> bytes{};
  // The significand goes out low byte first in bytes 0 to 7. Sign and exponent follow in bytes 8
  // and 9, low byte first.
  for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(p.significand >> (8 * i));
  bytes[8] = static_cast<std::uint8_t>(p.sign_exponent);
  bytes[9] = static_cast<std::uint8_t>(p.sign_exponent >> 8);
  return bytes;
}

double BadDouble(std::uint64_t turn) {
  // Five values cycle with turn; for example, turn 7 gives -infinity.
  switch (turn % 5) {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return -std::numeric_limits<double>::infinity();
    case 3:
      // All exponent bits are set, the quiet bit is clear and the payload is nonzero, which IEEE
      // 754 defines as a signalling NaN.
      return std::bit_cast<double>(std::uint64_t{0x7FF0000000000001ull});
    default:
      return -std::numeric_limits<double>::quiet_NaN();
  }
}

void Put(std::span<std::uint8_t> record, std::size_t offset, std::span<const std::uint8_t> bytes) {
  // Once offset <= size is known, the fit test is done by subtraction, so offset plus length can
  // never overflow. A write that does not fit is dropped whole, never cut short.
  if (offset > record.size() || bytes.size() > record.size() - offset) return;
  std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
  std::uint8_t bytes[4];
  const auto u = static_cast<std::uint32_t>(value);
  // Little-endian whatever the host's byte order: -1 becomes FF FF FF FF, and 5 becomes 05 00 00
  // 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
  Put(record, offset, bytes);
}

void PutDouble(std::span<std::uint8_t> record, std::size_t offset, double value) {
  // The double's full bit pattern, NaN payload and sign included, is written low byte first.
  const auto u = std::bit_cast<std::uint64_t>(value);
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
  Put(record, offset, bytes);
}

}  // namespace pex::sim
