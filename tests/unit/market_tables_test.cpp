/*
 * Tests how MarketTables files market records by their type tag into per-table current/previous
 * pairs, and which list a window redraws after each store. Records are built with
 * WriteSignalRecord and told apart by the price of their single row, which DecodeSignalRow reads
 * back. The cases cover the tag-to-type mapping, rotation of current into previous, theme-stock
 * records that fill both copies, records that change no table, and the byte-span Store matching
 * the record Store. The last two tests feed a byte stream, cut at arbitrary points, through
 * RecordReassembler into Store.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/record_reassembler.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_tables.h"

namespace pex {
namespace {

using T = MarketTable;

// A record of `tag` whose one row carries `marker` as its price, so that
// copies can be told apart.
MarketRecord Record(std::string_view tag, std::int32_t marker) {
  SignalRow row;
  row.code = ShortString::Of("A005930");
  row.price = marker;
  // Only row 0 is written, so Marker reads back exactly this value.
  const std::vector<SignalRow> rows = {row};
  return WriteSignalRecord(tag, rows);
}

// The per-table check in the first test relies on a copy that was never stored reading back as 0
// here.
std::int32_t Marker(const MarketRecord& record) { return DecodeSignalRow(record, 0).price; }

// A snapshot of every copy, to show what a dispatch left alone.
std::vector<MarketRecord> Snapshot(const MarketTables& tables) {
  std::vector<MarketRecord> all;
  // Walks every table index from 0 to kMarketTableCount - 1, current before previous, so two
  // snapshots compare position by position.
  for (int t = 0; t < kMarketTableCount; ++t) {
    all.push_back(tables.Get(static_cast<T>(t)).current);
    all.push_back(tables.Get(static_cast<T>(t)).previous);
  }
  return all;
}

// Each case starts from fresh tables and stores one record with marker 7. It checks the reported
// type, whether the record was dropped, which table took it, and which list ListToRebuild picks
// for the given visible tab.
TEST(MarketStoreTest, EachTypeGoesToItsTableAndIsDrawnWhenItsListIsOnShow) {
  struct Case {
    std::string_view tag;
    int visible_tab;
    MarketRecordType type;
    // Table the record should land in; nullopt for history and unknown types, which change no
    // table.
    std::optional<T> stored;
    std::optional<T> rebuilt;  // the list a window redraws now
  };
  const std::vector<Case> cases = {
      {kTagThemeList, 0, MarketRecordType::kThemeList, T::kTheme, std::nullopt},
      {kTagThemeList, 5, MarketRecordType::kThemeList, T::kTheme, std::nullopt},
      // Position lists are drawn only at the next featured record.
      {kTagToday, 0, MarketRecordType::kToday, T::kToday, std::nullopt},
      {kTagToday, 4, MarketRecordType::kToday, T::kToday, std::nullopt},
      {kTagHoldings, 1, MarketRecordType::kHoldings, T::kHoldings,
       std::nullopt},
      {kTagNewHigh, 2, MarketRecordType::kNewHigh, T::kNewHigh, std::nullopt},
      {kTagNewHigh, 0, MarketRecordType::kNewHigh, T::kNewHigh, std::nullopt},
      // The featured record redraws whichever of tabs 0-3 is active, from that tab's table.
      {kTagFeatured, 0, MarketRecordType::kFeatured, T::kFeatured,
       T::kToday},
      {kTagFeatured, 1, MarketRecordType::kFeatured, T::kFeatured,
       T::kHoldings},
      {kTagFeatured, 2, MarketRecordType::kFeatured, T::kFeatured,
       T::kNewHigh},
      {kTagFeatured, 3, MarketRecordType::kFeatured, T::kFeatured,
       T::kFeatured},
      {kTagFeatured, 4, MarketRecordType::kFeatured, T::kFeatured, std::nullopt},
      {kTagFeatured, 5, MarketRecordType::kFeatured, T::kFeatured, std::nullopt},
      {kTagFeatured, -1, MarketRecordType::kFeatured, T::kFeatured, std::nullopt},
      {kTagFeatured, 6, MarketRecordType::kFeatured, T::kFeatured, std::nullopt},
      {kTagThemeStocks, 4, MarketRecordType::kThemeStocks, T::kThemeStocks,
       T::kThemeStocks},
      {kTagThemeStocks, 0, MarketRecordType::kThemeStocks, T::kThemeStocks, std::nullopt},
      {kTagThemeStocks, 5, MarketRecordType::kThemeStocks, T::kThemeStocks, std::nullopt},
      {kTagHistory, 0, MarketRecordType::kHistory, std::nullopt, std::nullopt},
      {kTagHistory, 4, MarketRecordType::kHistory, std::nullopt, std::nullopt},
      {"PEXTODA", 0, MarketRecordType::kUnknown, std::nullopt, std::nullopt},
      {"SIG_LIST", 3, MarketRecordType::kUnknown, std::nullopt, std::nullopt},
      {"", 0, MarketRecordType::kUnknown, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    MarketTables tables;
    const MarketStoreResult result = tables.Store(Record(c.tag, 7));
    const std::string where = std::string(c.tag) + " on tab " + std::to_string(c.visible_tab);
    EXPECT_EQ(result.type, c.type) << where;
    // A result counts as dropped exactly when its type is unknown; history records are not dropped
    // even though they store nothing.
    EXPECT_EQ(result.dropped(), c.type == MarketRecordType::kUnknown) << where;
    EXPECT_EQ(result.stored, c.stored) << where;
    const std::optional<T> rebuilt =
        result.stored ? ListToRebuild(*result.stored, c.visible_tab) : std::nullopt;
    EXPECT_EQ(rebuilt, c.rebuilt) << where;
    // The record landed in exactly the pair that the result names.
    for (int t = 0; t < kMarketTableCount; ++t) {
      // An optional compares equal to a table only when it holds that table, so for history and
      // unknown cases every table expects 0.
      const bool expected_here = c.stored == static_cast<T>(t);
      EXPECT_EQ(Marker(tables.Get(static_cast<T>(t)).current), expected_here ? 7 : 0)
          << where << ", table " << t;
    }
  }
}

// Stores 1, 2 and 3 into today's pair: current ends at 3 and previous at 2, and the 1 is gone. The
// loop then shows the same rotation for each other rotating table.
TEST(MarketStoreTest, PairsRotateCurrentIntoPrevious) {
  MarketTables tables;
  tables.Store(Record(kTagToday, 1));
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 1);
  // The first record meets an all-zero previous copy with an empty message type.
  EXPECT_EQ(tables.Get(T::kToday).previous, MarketRecord{});
  EXPECT_EQ(tables.Get(T::kToday).previous.MessageType(), ShortString::Of(""));

  tables.Store(Record(kTagToday, 2));
  tables.Store(Record(kTagToday, 3));
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 3);
  EXPECT_EQ(Marker(tables.Get(T::kToday).previous), 2);
  EXPECT_EQ(tables.Get(T::kHoldings).current, MarketRecord{});  // other pairs untouched

  const std::pair<std::string_view, T> others[] = {
      {kTagThemeList, T::kTheme}, {kTagHoldings, T::kHoldings},
      {kTagNewHigh, T::kNewHigh}, {kTagFeatured, T::kFeatured}};
  for (const auto& [tag, table] : others) {
    tables.Store(Record(tag, 10));
    tables.Store(Record(tag, 11));
    EXPECT_EQ(Marker(tables.Get(table).current), 11) << tag;
    EXPECT_EQ(Marker(tables.Get(table).previous), 10) << tag;
  }
  // Stores into other tables leave today's current at 3.
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 3);
}

// Theme-stock records differ from the rotating tables: after 5 then 6, both copies hold 6, rather
// than previous holding 5.
TEST(MarketStoreTest, ThemeStocksFillBothCopiesAndHistoryOrUnknownChangeNoTable) {
  MarketTables tables;
  tables.Store(Record(kTagThemeStocks, 5));
  tables.Store(Record(kTagThemeStocks, 6));
  EXPECT_EQ(Marker(tables.Get(T::kThemeStocks).current), 6);
  EXPECT_EQ(Marker(tables.Get(T::kThemeStocks).previous), 6);

  tables.Store(Record(kTagToday, 1));
  tables.Store(Record(kTagFeatured, 2));
  // The snapshot is taken with several tables filled, so any write by a history or unknown record
  // would show as a difference.
  const auto before = Snapshot(tables);
  for (std::string_view tag : {kTagHistory, std::string_view("PEXTLIS"), std::string_view("XXXXXXXX")}) {
    tables.Store(Record(tag, 99));
    EXPECT_EQ(Snapshot(tables), before) << tag;
  }
}

// One MarketTables gets MarketRecord::FromBytes results and the other gets raw spans of the same
// bytes. After each feed, the type, the stored table and every copy must agree.
TEST(MarketStoreTest, BytesStoreLikeTheRecordTheyMake) {
  // The same stream, once as records and once as the bytes off the wire,
  // some of them cut short or running long: the same tables, the same results.
  MarketTables by_record, by_bytes;
  struct Feed {
    std::string_view tag;
    std::int32_t marker;
    std::size_t size;  // bytes handed over
  };
  const Feed feeds[] = {
      {kTagToday, 1, kMarketRecordSize},   {kTagToday, 2, kMarketRecordSize},
      {kTagFeatured, 3, kMarketRecordSize}, {kTagHoldings, 4, 200},
      {kTagHoldings, 5, kMarketRecordSize + 50}, {kTagFeatured, 6, kMarketRecordSize},
      {kTagThemeList, 7, kMarketRecordSize}, {kTagThemeStocks, 8, kMarketRecordSize},
      {kTagHistory, 9, kMarketRecordSize},  {"PEXJUNK!", 10, kMarketRecordSize},
      {kTagNewHigh, 11, 5},  // too short to hold its type: unknown
  };
  for (const Feed& f : feeds) {
    const MarketRecord whole = Record(f.tag, f.marker);
    std::vector<std::uint8_t> bytes(whole.bytes().begin(), whole.bytes().end());
    // resize truncates when shrinking and pads with 0xAB when growing, so bytes beyond the record
    // are non-zero filler rather than zeros.
    bytes.resize(f.size, 0xAB);
    const MarketStoreResult a = by_record.Store(MarketRecord::FromBytes(bytes));
    const MarketStoreResult b = by_bytes.Store(std::span<const std::uint8_t>(bytes));
    EXPECT_EQ(a.type, b.type) << f.marker;
    EXPECT_EQ(a.stored, b.stored) << f.marker;
    EXPECT_EQ(Snapshot(by_record), Snapshot(by_bytes)) << f.marker;
  }
  // Holdings got marker 4, then 5, with the two odd byte lengths, and the pair still rotated as it
  // does for full records.
  EXPECT_EQ(Marker(by_bytes.Get(T::kHoldings).current), 5);
  EXPECT_EQ(Marker(by_bytes.Get(T::kHoldings).previous), 4);
}

// Tabs 0 through 4 map to tables whose list kind is tab + 1, so the theme table, with list kind 0,
// is the target of none of them; tabs -1 and 5 map to nothing.
TEST(MarketStoreTest, TabsMapToTheirTablesAndListKinds) {
  for (int tab = 0; tab <= 4; ++tab) {
    ASSERT_TRUE(TableOfTab(tab).has_value()) << tab;
    EXPECT_EQ(ListKindOfTable(*TableOfTab(tab)), tab + 1);
  }
  EXPECT_EQ(TableOfTab(0), T::kToday);
  EXPECT_EQ(TableOfTab(4), T::kThemeStocks);
  EXPECT_FALSE(TableOfTab(5).has_value());
  EXPECT_FALSE(TableOfTab(-1).has_value());
  EXPECT_EQ(ListKindOfTable(T::kTheme), 0);
}

// The feed's byte stream, cut anywhere, through the reassembler into the tables.
class MarketStreamTest : public ::testing::Test {
 protected:
  // Each complete record the reassembler emits is both stored and kept, so tests can compare the
  // emitted sequence with what was sent and read each store result in order.
  void Feed(std::span<const std::uint8_t> bytes) {
    reassembler_.Feed(bytes, [&](std::span<const std::uint8_t> record) {
      results_.push_back(tables_.Store(MarketRecord::FromBytes(record)));
      records_.push_back(MarketRecord::FromBytes(record));
    });
  }

  // Joins records back to back with no separators, so only the fixed record size marks where one
  // ends.
  static std::vector<std::uint8_t> Concat(const std::vector<MarketRecord>& records) {
    std::vector<std::uint8_t> stream;
    for (const auto& r : records) stream.insert(stream.end(), r.bytes().begin(), r.bytes().end());
    return stream;
  }

  // Cuts fixed records of kMarketRecordSize bytes and can hold a partial record between Feed
  // calls.
  RecordReassembler reassembler_{kMarketRecordSize};
  MarketTables tables_;
  std::vector<MarketStoreResult> results_;
  std::vector<MarketRecord> records_;
};

// Over 20 rounds the same stream is fed in random pieces: 1 to 64 bytes in the first ten rounds,
// up to two whole records in the rest. Records are thus split across calls, and several may
// complete in one call.
TEST_F(MarketStreamTest, RecordsCutIntoRandomPiecesAreEachDispatchedOnceIntact) {
  const std::vector<MarketRecord> sent = {
      Record(kTagToday, 1), Record(kTagHoldings, 2), Record(kTagNewHigh, 3),
      Record(kTagFeatured, 4), Record(kTagToday, 5), Record(kTagThemeStocks, 6)};
  const auto stream = Concat(sent);
  // A fixed seed keeps the piece sizes the same on every run.
  std::mt19937 random(20240115);
  for (int round = 0; round < 20; ++round) {
    std::uniform_int_distribution<std::size_t> piece(1, round < 10 ? 64 : 2 * kMarketRecordSize);
    records_.clear();
    std::size_t at = 0;
    while (at < stream.size()) {
      // The last piece is clipped to what remains of the stream.
      const std::size_t n = std::min(piece(random), stream.size() - at);
      const std::size_t whole_before = records_.size();
      Feed(std::span(stream).subspan(at, n));
      at += n;
      // A record is dispatched exactly when its last byte has arrived.
      EXPECT_EQ(records_.size(), at / kMarketRecordSize);
      // A piece of n bytes can complete at most n / kMarketRecordSize whole records, plus one
      // finished from bytes held from earlier calls.
      EXPECT_LE(records_.size() - whole_before, n / kMarketRecordSize + 1);
    }
    EXPECT_EQ(records_, sent) << "round " << round;
    // The stream is a whole number of records, so nothing stays held and the next round starts
    // aligned on a record boundary.
    EXPECT_EQ(reassembler_.held(), 0u);
  }
  // tables_ is never reset and each round stores today's 1 then 5, so the pair ends as 5 over 1.
  EXPECT_EQ(Marker(tables_.Get(T::kToday).current), 5);
  EXPECT_EQ(Marker(tables_.Get(T::kToday).previous), 1);
}

// Three records arrive in one Feed. The middle one's tag maps to no type, so it is reported
// dropped and stores nothing, while its neighbours are dispatched normally.
TEST_F(MarketStreamTest, BadTypeBetweenTwoRecordsOfOneBurstIsDropped) {
  const auto stream = Concat({Record(kTagToday, 1), Record("PEXTODAZ", 2), Record(kTagFeatured, 3)});
  Feed(stream);
  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0].type, MarketRecordType::kToday);
  EXPECT_TRUE(results_[1].dropped());
  EXPECT_FALSE(results_[1].stored.has_value());
  EXPECT_EQ(results_[2].type, MarketRecordType::kFeatured);
  EXPECT_EQ(Marker(tables_.Get(T::kToday).current), 1);
  // Today's previous stays all-zero because only one today record was stored.
  EXPECT_EQ(tables_.Get(T::kToday).previous, MarketRecord{});
  EXPECT_EQ(Marker(tables_.Get(T::kFeatured).current), 3);
  // The featured beat redraws today's list on tab 0.
  EXPECT_EQ(ListToRebuild(*results_[2].stored, 0), T::kToday);
}

}  // namespace
}  // namespace pex
