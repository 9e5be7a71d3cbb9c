/*
 * Checks that RecordReassembler turns a byte stream cut at arbitrary points into whole fixed-size
 * records. Each record goes to the callback in stream order, and any unfinished tail is held until
 * later Feed calls complete it.
 */
#include "core/record_reassembler.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pex {
namespace {

std::vector<std::uint8_t> Stream(std::size_t records, std::size_t size) {
  std::vector<std::uint8_t> bytes(records * size);
  // Bytes count up and wrap at 256. With 570-byte records each record starts at a different value,
  // so a shifted or reordered record fails the comparison.
  std::iota(bytes.begin(), bytes.end(), 0);
  return bytes;
}

std::vector<std::vector<std::uint8_t>> FeedInPieces(const std::vector<std::uint8_t>& stream,
                                                    std::size_t record_size,
                                                    const std::vector<std::size_t>& cuts) {
  RecordReassembler r(record_size);
  std::vector<std::vector<std::uint8_t>> out;
  std::size_t at = 0;
  std::size_t i = 0;
  while (at < stream.size()) {
    const std::size_t n = std::min(cuts[i++ % cuts.size()], stream.size() - at);
    r.Feed(std::span(stream).subspan(at, n),
           [&](std::span<const std::uint8_t> rec) { out.emplace_back(rec.begin(), rec.end()); });
    at += n;
  }
  // The stream is a whole number of records, so nothing may remain held at the end.
  EXPECT_EQ(r.held(), 0u);
  return out;
}

TEST(RecordReassemblerTest, AnyCuttingYieldsTheSameRecordsInOrder) {
  constexpr std::size_t kSize = 570;
  const auto stream = Stream(3, kSize);
  // The cuts cover the whole stream at once, exact records, single bytes, mixed sizes, and pieces
  // that straddle record ends by one byte either way.
  const std::vector<std::vector<std::size_t>> cuttings = {
      {kSize * 3}, {kSize}, {1}, {7, 1000, 3}, {kSize - 1}, {kSize + 1}, {2 * kSize, 1},
  };
  for (const auto& cuts : cuttings) {
    const auto records = FeedInPieces(stream, kSize, cuts);
    ASSERT_EQ(records.size(), 3u) << "first cut " << cuts[0];
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_TRUE(std::equal(records[k].begin(), records[k].end(),
                             stream.begin() + k * kSize))
          << "record " << k << ", first cut " << cuts[0];
    }
  }
}

TEST(RecordReassemblerTest, IncompleteRecordIsHeldUntilItsRestArrives) {
  RecordReassembler r(10);
  int calls = 0;
  const std::vector<std::uint8_t> part(9, 1);
  r.Feed(part, [&](auto) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r.held(), 9u);
  // 9 held plus 3 new makes 12 bytes, so one 10-byte record goes out and 2 bytes stay held.
  const std::vector<std::uint8_t> rest = {1, 2, 2};
  r.Feed(rest, [&](auto) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r.held(), 2u);
  // An empty feed emits nothing, since the 2 held bytes are still short of a record.
  r.Feed({}, [&](auto) { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace pex
