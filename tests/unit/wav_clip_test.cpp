/*
 * Tests WavDurationMs, which gives a clip's length in milliseconds from the fmt chunk's byte rate
 * and the data bytes actually present. It also tests ClipGate, which refuses a new start while the
 * last clip is still sounding.
 */
#include "model/alarm/wav_clip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pex {
namespace {

// Builds a 44-byte header followed by data_bytes zero bytes.
std::vector<std::uint8_t> Wave(std::uint32_t byte_rate, std::uint32_t data_bytes) {
  std::vector<std::uint8_t> b;
  auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF); };
  auto u16 = [&](std::uint16_t v) { b.push_back(v & 0xFF); b.push_back(v >> 8); };
  text("RIFF"); u32(36 + data_bytes); text("WAVE");
  // Mono 16-bit PCM, so the sample rate is byte_rate / 2 with a block of 2 bytes.
  text("fmt "); u32(16); u16(1); u16(1); u32(byte_rate / 2); u32(byte_rate); u16(2); u16(16);
  text("data"); u32(data_bytes);
  b.resize(b.size() + data_bytes);
  return b;
}

TEST(WavClipTest, DurationFromTheHeader) {
  EXPECT_EQ(WavDurationMs(Wave(44100, 44100)), 1000);
  EXPECT_EQ(WavDurationMs(Wave(44100, 22050)), 500);
  std::vector<std::uint8_t> cut = Wave(44100, 44100);
  // 4410 bytes at 44100 bytes per second is 100 ms.
  cut.resize(44 + 4410);  // the data is cut short: only what is there plays
  EXPECT_EQ(WavDurationMs(cut), 100);
  EXPECT_EQ(WavDurationMs(std::vector<std::uint8_t>(10, 0)), std::nullopt);
  std::vector<std::uint8_t> no_format = Wave(44100, 100);
  // Byte 12 is the first letter of the "fmt " chunk id.
  no_format[12] = 'x';  // the fmt chunk is unknown, so the byte rate is too
  EXPECT_EQ(WavDurationMs(no_format), std::nullopt);
}

TEST(WavClipTest, TheShippedAlarmLastsUnderOneSecond) {
  // Reads the alarm file named by the build-supplied path macro.
  std::ifstream in(KIVOPEX_ALARM_WAV, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<int> ms = WavDurationMs(bytes);
  ASSERT_TRUE(ms.has_value());
  EXPECT_GT(*ms, 300);
  EXPECT_LT(*ms, 800);  // shorter than one alarm tick, so no play is skipped
}

TEST(WavClipTest, PlaysWhileTheClipSoundsAreSkipped) {
  ManualClock clock(46000.0);
  // With a 700 ms clip, a start at 0.5 s is refused and one at 0.8 s is allowed again.
  ClipGate gate(700);
  EXPECT_TRUE(gate.TryStart(clock.Now()));
  clock.AdvanceSeconds(0.5);
  EXPECT_FALSE(gate.TryStart(clock.Now()));
  clock.AdvanceSeconds(0.3);
  EXPECT_TRUE(gate.TryStart(clock.Now()));
}

}  // namespace
}  // namespace pex
