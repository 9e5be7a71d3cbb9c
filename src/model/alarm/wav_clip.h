#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/date_time.h"

namespace pex {

// The playing time of a PCM wave file in milliseconds, read from its RIFF
// header; nothing when the bytes are not a wave file we can measure.
std::optional<int> WavDurationMs(std::span<const std::uint8_t> file);

// Lets a clip start only when the previous start has played out: a play asked
// for while the clip still sounds is skipped.
class ClipGate {
 public:
  explicit ClipGate(int clip_ms) : clip_ms_(clip_ms) {}
  // True (and the clip counts as started at `now`) when nothing is sounding.
  bool TryStart(DateTime now);
  // The clip was stopped: nothing sounds any more.
  void Reset() { started_.reset(); }

 private:
  int clip_ms_;
  std::optional<DateTime> started_;
};

}  // namespace pex
