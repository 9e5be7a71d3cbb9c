#pragma once

// Helpers shared by the fuzz targets: a check that stops the run with a
// message (libFuzzer then saves the input as a crash), a UTF-8 validity test
// for texts that are about to be shown, and the chunking of a byte stream the
// way a socket hands it over.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

// Aborts with the failed condition when `condition` is false. Used for the
// properties a target checks beyond "does not crash".
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

namespace pex::fuzz {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
inline bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)) return false;  // overlong
    if (code >= 0xD800 && code <= 0xDFFF) return false;                               // surrogate
    if (code > 0x10FFFF) return false;
    p += extra + 1;
  }
  return true;
}

// Cuts `stream` into consecutive chunks and calls `on_chunk(span)` for each,
// in order, the way a socket's reads arrive: one byte, a few bytes, more than
// a record. `seed` chooses the sizes; every byte is handed over exactly once.
template <typename OnChunk>
void ForEachChunk(std::span<const std::uint8_t> stream, std::uint8_t seed, std::size_t record_size,
                  OnChunk&& on_chunk) {
  std::uint32_t state = 0x9E3779B9u ^ seed;
  while (!stream.empty()) {
    state = state * 1664525u + 1013904223u;  // a small linear congruential generator
    std::size_t size = 0;
    switch ((state >> 28) % 4) {
      case 0: size = 1 + (state >> 8) % 16; break;                  // a dribble
      case 1: size = 1 + (state >> 8) % record_size; break;         // part of a record
      case 2: size = record_size; break;                            // exactly one
      default: size = record_size + 1 + (state >> 8) % (2 * record_size); break;  // more than one
    }
    if (seed == 0) size = stream.size();  // seed 0: the whole stream in one read
    if (size > stream.size()) size = stream.size();
    on_chunk(stream.first(size));
    stream = stream.subspan(size);
  }
}

}  // namespace pex::fuzz
