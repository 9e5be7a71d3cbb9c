#pragma once

// The layout of the fuzz targets' inputs, shared by the targets and by the
// program that writes their seed corpora.

#include <cstddef>
#include <cstdint>

namespace pex::fuzz {

// The two feed targets read two bytes before the stream: view settings
// (active tab, sort order) and the choice of how the stream is cut into reads.
inline constexpr std::size_t kStreamHeaderSize = 2;

struct StreamHeader {
  std::uint8_t view = 0;
  std::uint8_t chunking = 0;
};

inline StreamHeader ReadStreamHeader(const std::uint8_t* data) { return {data[0], data[1]}; }

// The settings target reads its input as lines "name=value"; its first byte
// says whether the key exists beforehand and whether writes fail.
inline constexpr char kSettingsLineEnd = '\n';
inline constexpr char kSettingsNameEnd = '=';

// The number-format target: 8 bytes of a double (little-endian), then the pattern.
inline constexpr std::size_t kNumberValueSize = 8;

}  // namespace pex::fuzz
