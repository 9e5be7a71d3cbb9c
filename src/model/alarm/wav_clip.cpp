/*
 * Measures wave files from their RIFF chunks and keeps a clip from restarting while it still
 * plays.
 */
#include "model/alarm/wav_clip.h"

#include <cstring>

namespace pex {
namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<int> WavDurationMs(std::span<const std::uint8_t> file) {
  if (!Tag(file, 0, "RIFF") || !Tag(file, 8, "WAVE")) return std::nullopt;
  std::uint32_t byte_rate = 0;
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const std::uint32_t size = U32(file, at + 4);
    if (Tag(file, at, "fmt ") && size >= 16 && at + 8 + 16 <= file.size()) {
      // The byte rate sits 8 bytes into the fmt chunk's body.
      byte_rate = U32(file, at + 8 + 8);
    } else if (Tag(file, at, "data")) {
      if (byte_rate == 0) return std::nullopt;
      const std::uint64_t data = std::min<std::uint64_t>(size, file.size() - (at + 8));
      // The size is clamped to the bytes present: 88200 bytes at 44100 bytes/s give 2000 ms.
      return static_cast<int>(data * 1000 / byte_rate);
    }
    // A chunk of odd size carries one pad byte.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return std::nullopt;
}

bool ClipGate::TryStart(DateTime now) {
  // A 1500 ms clip refuses new starts until more than 1.5 s have passed.
  if (started_ && !MoreThanSecondsBetween(*started_, now, clip_ms_ / 1000.0)) return false;
  started_ = now;
  return true;
}

}  // namespace pex
