#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pex::sim {

// Byte-level pieces of the simulator's fault modes, shared by the three
// services. None of them reads or writes outside the span it is given.

// A whole record of `size` bytes whose message type (a short string of
// capacity 8 at offset 0) is none that a client knows. In turn: `tag` one
// character short, `tag` under a length byte above the capacity, `tag` with
// its last letter changed, `tag` in lower case, all bytes 0xFF, and bytes
// from a fixed pseudo-random sequence. The rest of the record is zero except
// in the last two.
std::vector<std::uint8_t> GarbageRecord(std::size_t size, std::string_view tag, std::uint64_t turn);

// Sets the length byte of the short string at `offset` (a field of
// `capacity`) to one above the capacity, far above it or 255, by `turn`. The
// text bytes stay as they are.
void OverstateLength(std::span<std::uint8_t> record, std::size_t offset, std::size_t capacity,
                     std::uint64_t turn);

// The 10 bytes of an 80-bit extended real that no double holds, by `turn`:
// quiet NaN, +infinity, -infinity, signalling NaN, a NaN without its integer
// bit, +/- a value beyond a double's range, and an "unnormal" (a normal
// exponent without the integer bit).
std::array<std::uint8_t, 10> BadExtended(std::uint64_t turn);
// A double that is not a finite number, by `turn`: quiet NaN, +infinity,
// -infinity, a signalling NaN, a negative NaN.
double BadDouble(std::uint64_t turn);

// Writes `bytes` at `offset` when they fit.
void Put(std::span<std::uint8_t> record, std::size_t offset, std::span<const std::uint8_t> bytes);
void PutInt32(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value);
void PutDouble(std::span<std::uint8_t> record, std::size_t offset, double value);

}  // namespace pex::sim
