#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/record_reassembler.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_tables.h"

namespace pex {
namespace {

using Op = MarketOperation;
using T = MarketTable;

// A record of `tag` whose one row carries `marker` as its price, so that
// copies can be told apart.
MarketRecord Record(std::string_view tag, std::int32_t marker) {
  SignalRow row;
  row.code = ShortString::Of("A005930");
  row.price = marker;
  const std::vector<SignalRow> rows = {row};
  return WriteSignalRecord(tag, rows);
}

std::int32_t Marker(const MarketRecord& record) { return DecodeSignalRow(record, 0).price; }

// A snapshot of every copy, to show what a dispatch left alone.
std::vector<MarketRecord> Snapshot(const MarketTables& tables) {
  std::vector<MarketRecord> all;
  for (int t = 0; t < kMarketTableCount; ++t) {
    all.push_back(tables.Get(static_cast<T>(t)).current);
    all.push_back(tables.Get(static_cast<T>(t)).previous);
  }
  return all;
}

TEST(MarketDispatchTest, EachTypeHasItsStepsForEachActiveTab) {
  struct Case {
    std::string_view tag;
    int active_tab;
    MarketRecordType type;
    std::optional<T> stored;
    std::vector<MarketStep> steps;
  };
  const std::vector<MarketStep> theme_steps = {{Op::kBuildThemeGrid, T::kTheme, 0},
                                               {Op::kCBoxOrdWinChange, T::kTheme, 0}};
  const std::vector<Case> cases = {
      {kTagThemeList, 0, MarketRecordType::kThemeList, T::kTheme, theme_steps},
      {kTagThemeList, 5, MarketRecordType::kThemeList, T::kTheme, theme_steps},
      // Position lists are logged at once but drawn only at the next featured record.
      {kTagToday, 0, MarketRecordType::kToday, T::kToday, {{Op::kLogPositionChanges, T::kToday, 0}}},
      {kTagToday, 4, MarketRecordType::kToday, T::kToday, {{Op::kLogPositionChanges, T::kToday, 0}}},
      {kTagHoldings, 1, MarketRecordType::kHoldings, T::kHoldings,
       {{Op::kLogPositionChanges, T::kHoldings, 0}}},
      {kTagNewHigh, 2, MarketRecordType::kNewHigh, T::kNewHigh, {}},
      {kTagNewHigh, 0, MarketRecordType::kNewHigh, T::kNewHigh, {}},
      // The featured record redraws whichever of tabs 0-3 is active, from that tab's table.
      {kTagFeatured, 0, MarketRecordType::kFeatured, T::kFeatured,
       {{Op::kBuildSignalGrid, T::kToday, 1}}},
      {kTagFeatured, 1, MarketRecordType::kFeatured, T::kFeatured,
       {{Op::kBuildSignalGrid, T::kHoldings, 2}}},
      {kTagFeatured, 2, MarketRecordType::kFeatured, T::kFeatured,
       {{Op::kBuildSignalGrid, T::kNewHigh, 3}}},
      {kTagFeatured, 3, MarketRecordType::kFeatured, T::kFeatured,
       {{Op::kBuildSignalGrid, T::kFeatured, 4}}},
      {kTagFeatured, 4, MarketRecordType::kFeatured, T::kFeatured, {}},
      {kTagFeatured, 5, MarketRecordType::kFeatured, T::kFeatured, {}},
      {kTagFeatured, -1, MarketRecordType::kFeatured, T::kFeatured, {}},
      {kTagFeatured, 6, MarketRecordType::kFeatured, T::kFeatured, {}},
      {kTagThemeStocks, 4, MarketRecordType::kThemeStocks, T::kThemeStocks,
       {{Op::kBuildSignalGrid, T::kThemeStocks, 5}}},
      {kTagThemeStocks, 0, MarketRecordType::kThemeStocks, T::kThemeStocks, {}},
      {kTagThemeStocks, 5, MarketRecordType::kThemeStocks, T::kThemeStocks, {}},
      {kTagHistory, 0, MarketRecordType::kHistory, std::nullopt, {{Op::kLogHistory, T::kTheme, 0}}},
      {kTagHistory, 4, MarketRecordType::kHistory, std::nullopt, {{Op::kLogHistory, T::kTheme, 0}}},
      {"PEXTODA", 0, MarketRecordType::kUnknown, std::nullopt, {}},
      {"SIG_LIST", 3, MarketRecordType::kUnknown, std::nullopt, {}},
      {"", 0, MarketRecordType::kUnknown, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    MarketTables tables;
    const MarketDispatchResult result = tables.Dispatch(Record(c.tag, 7), c.active_tab);
    const std::string where = std::string(c.tag) + " on tab " + std::to_string(c.active_tab);
    EXPECT_EQ(result.type, c.type) << where;
    EXPECT_EQ(result.dropped(), c.type == MarketRecordType::kUnknown) << where;
    EXPECT_EQ(result.stored, c.stored) << where;
    EXPECT_EQ(result.steps, c.steps) << where;
    // The record landed in exactly the pair that the result names.
    for (int t = 0; t < kMarketTableCount; ++t) {
      const bool expected_here = c.stored == static_cast<T>(t);
      EXPECT_EQ(Marker(tables.Get(static_cast<T>(t)).current), expected_here ? 7 : 0)
          << where << ", table " << t;
    }
  }
}

TEST(MarketDispatchTest, PairsRotateCurrentIntoPrevious) {
  MarketTables tables;
  tables.Dispatch(Record(kTagToday, 1), 0);
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 1);
  // The first record meets an all-zero previous copy with an empty message type.
  EXPECT_EQ(tables.Get(T::kToday).previous, MarketRecord{});
  EXPECT_EQ(tables.Get(T::kToday).previous.MessageType(), ShortString::Of(""));

  tables.Dispatch(Record(kTagToday, 2), 0);
  tables.Dispatch(Record(kTagToday, 3), 0);
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 3);
  EXPECT_EQ(Marker(tables.Get(T::kToday).previous), 2);
  EXPECT_EQ(tables.Get(T::kHoldings).current, MarketRecord{});  // other pairs untouched

  const std::pair<std::string_view, T> others[] = {
      {kTagThemeList, T::kTheme}, {kTagHoldings, T::kHoldings},
      {kTagNewHigh, T::kNewHigh}, {kTagFeatured, T::kFeatured}};
  for (const auto& [tag, table] : others) {
    tables.Dispatch(Record(tag, 10), 1);
    tables.Dispatch(Record(tag, 11), 1);
    EXPECT_EQ(Marker(tables.Get(table).current), 11) << tag;
    EXPECT_EQ(Marker(tables.Get(table).previous), 10) << tag;
  }
  EXPECT_EQ(Marker(tables.Get(T::kToday).current), 3);
}

TEST(MarketDispatchTest, ThemeStocksFillBothCopiesAndHistoryOrUnknownChangeNoTable) {
  MarketTables tables;
  tables.Dispatch(Record(kTagThemeStocks, 5), 0);
  tables.Dispatch(Record(kTagThemeStocks, 6), 4);
  EXPECT_EQ(Marker(tables.Get(T::kThemeStocks).current), 6);
  EXPECT_EQ(Marker(tables.Get(T::kThemeStocks).previous), 6);

  tables.Dispatch(Record(kTagToday, 1), 0);
  tables.Dispatch(Record(kTagFeatured, 2), 0);
  const auto before = Snapshot(tables);
  for (std::string_view tag : {kTagHistory, std::string_view("PEXTLIS"), std::string_view("XXXXXXXX")}) {
    tables.Dispatch(Record(tag, 99), 4);
    EXPECT_EQ(Snapshot(tables), before) << tag;
  }
}

// Records what the window would be asked to do, with the copies it gets.
class RecordingListener : public MarketDispatchListener {
 public:
  void BuildThemeGrid() override { calls.push_back("theme grid"); }
  void CBoxOrdWinChange() override { calls.push_back("broker screen"); }
  void LogPositionChanges(const MarketRecord& current, const MarketRecord& previous) override {
    calls.push_back("log " + Describe(current) + "/" + Describe(previous));
  }
  void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous,
                       int list_kind) override {
    calls.push_back("grid " + Describe(current) + "/" + Describe(previous) + " kind " +
                    std::to_string(list_kind));
  }
  void LogHistory(const MarketRecord& record) override {
    calls.push_back("history " + Describe(record));
  }

  static std::string Describe(const MarketRecord& r) {
    if (r == MarketRecord{}) return "empty";
    return r.MessageType().text + ":" + std::to_string(Marker(r));
  }

  std::vector<std::string> calls;
};

TEST(MarketDispatchTest, ListenerGetsTheCopiesLeftByEarlierRecords) {
  MarketTables tables;
  RecordingListener window;
  const auto feed = [&](std::string_view tag, std::int32_t marker, int tab) {
    tables.Dispatch(Record(tag, marker), tab, window);
  };
  feed(kTagToday, 1, 0);
  feed(kTagToday, 2, 0);
  feed(kTagNewHigh, 3, 2);
  feed(kTagNewHigh, 4, 2);
  feed(kTagFeatured, 5, 0);
  feed(kTagFeatured, 6, 2);
  feed(kTagFeatured, 7, 0);  // no today record between: same copies again
  feed(kTagThemeList, 8, 0);
  feed(kTagThemeStocks, 9, 4);
  feed(kTagHistory, 10, 0);
  const std::vector<std::string> expected = {
      "log PEXTODAY:1/empty",
      "log PEXTODAY:2/PEXTODAY:1",
      "grid PEXTODAY:2/PEXTODAY:1 kind 1",
      "grid PEXTOPPR:4/PEXTOPPR:3 kind 3",
      "grid PEXTODAY:2/PEXTODAY:1 kind 1",
      "theme grid",
      "broker screen",
      "grid PEXTLIST:9/PEXTLIST:9 kind 5",
      "history PEXHIST_:10",
  };
  EXPECT_EQ(window.calls, expected);
}

TEST(MarketDispatchTest, BytesDispatchLikeTheRecordTheyMake) {
  // The same stream, once as records and once as the bytes off the wire,
  // some of them cut short or running long: the same tables, the same
  // calls to the window, the same results.
  MarketTables by_record, by_bytes;
  RecordingListener window_a, window_b;
  struct Feed {
    std::string_view tag;
    std::int32_t marker;
    int tab;
    std::size_t size;  // bytes handed over
  };
  const Feed feeds[] = {
      {kTagToday, 1, 0, kMarketRecordSize},   {kTagToday, 2, 0, kMarketRecordSize},
      {kTagFeatured, 3, 0, kMarketRecordSize}, {kTagHoldings, 4, 1, 200},
      {kTagHoldings, 5, 1, kMarketRecordSize + 50}, {kTagFeatured, 6, 1, kMarketRecordSize},
      {kTagThemeList, 7, 0, kMarketRecordSize}, {kTagThemeStocks, 8, 4, kMarketRecordSize},
      {kTagHistory, 9, 0, kMarketRecordSize},  {"PEXJUNK!", 10, 0, kMarketRecordSize},
      {kTagNewHigh, 11, 2, 5},  // too short to hold its type: unknown
  };
  for (const Feed& f : feeds) {
    const MarketRecord whole = Record(f.tag, f.marker);
    std::vector<std::uint8_t> bytes(whole.bytes().begin(), whole.bytes().end());
    bytes.resize(f.size, 0xAB);
    const MarketDispatchResult a = by_record.Dispatch(MarketRecord::FromBytes(bytes), f.tab, window_a);
    const MarketDispatchResult b = by_bytes.Dispatch(std::span<const std::uint8_t>(bytes), f.tab, window_b);
    EXPECT_EQ(a.type, b.type) << f.marker;
    EXPECT_EQ(a.stored, b.stored) << f.marker;
    EXPECT_EQ(a.steps, b.steps) << f.marker;
    EXPECT_EQ(Snapshot(by_record), Snapshot(by_bytes)) << f.marker;
  }
  EXPECT_EQ(window_a.calls, window_b.calls);
  EXPECT_EQ(window_b.calls.size(), 10u);
}

TEST(MarketDispatchTest, TabsMapToTheirTablesAndListKinds) {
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
  void Feed(std::span<const std::uint8_t> bytes, int tab = 0) {
    reassembler_.Feed(bytes, [&](std::span<const std::uint8_t> record) {
      results_.push_back(tables_.Dispatch(MarketRecord::FromBytes(record), tab));
      records_.push_back(MarketRecord::FromBytes(record));
    });
  }

  static std::vector<std::uint8_t> Concat(const std::vector<MarketRecord>& records) {
    std::vector<std::uint8_t> stream;
    for (const auto& r : records) stream.insert(stream.end(), r.bytes().begin(), r.bytes().end());
    return stream;
  }

  RecordReassembler reassembler_{kMarketRecordSize};
  MarketTables tables_;
  std::vector<MarketDispatchResult> results_;
  std::vector<MarketRecord> records_;
};

TEST_F(MarketStreamTest, RecordsCutIntoRandomPiecesAreEachDispatchedOnceIntact) {
  const std::vector<MarketRecord> sent = {
      Record(kTagToday, 1), Record(kTagHoldings, 2), Record(kTagNewHigh, 3),
      Record(kTagFeatured, 4), Record(kTagToday, 5), Record(kTagThemeStocks, 6)};
  const auto stream = Concat(sent);
  std::mt19937 random(20240115);
  for (int round = 0; round < 20; ++round) {
    std::uniform_int_distribution<std::size_t> piece(1, round < 10 ? 64 : 2 * kMarketRecordSize);
    records_.clear();
    std::size_t at = 0;
    while (at < stream.size()) {
      const std::size_t n = std::min(piece(random), stream.size() - at);
      const std::size_t whole_before = records_.size();
      Feed(std::span(stream).subspan(at, n));
      at += n;
      // A record is dispatched exactly when its last byte has arrived.
      EXPECT_EQ(records_.size(), at / kMarketRecordSize);
      EXPECT_LE(records_.size() - whole_before, n / kMarketRecordSize + 1);
    }
    EXPECT_EQ(records_, sent) << "round " << round;
    EXPECT_EQ(reassembler_.held(), 0u);
  }
  EXPECT_EQ(Marker(tables_.Get(T::kToday).current), 5);
  EXPECT_EQ(Marker(tables_.Get(T::kToday).previous), 1);
}

TEST_F(MarketStreamTest, BadTypeBetweenTwoRecordsOfOneBurstIsDropped) {
  const auto stream = Concat({Record(kTagToday, 1), Record("PEXTODAZ", 2), Record(kTagFeatured, 3)});
  Feed(stream, 0);
  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0].type, MarketRecordType::kToday);
  EXPECT_TRUE(results_[1].dropped());
  EXPECT_TRUE(results_[1].steps.empty());
  EXPECT_EQ(results_[2].type, MarketRecordType::kFeatured);
  EXPECT_EQ(Marker(tables_.Get(T::kToday).current), 1);
  EXPECT_EQ(tables_.Get(T::kToday).previous, MarketRecord{});
  EXPECT_EQ(Marker(tables_.Get(T::kFeatured).current), 3);
  EXPECT_EQ(results_[2].steps, (std::vector<MarketStep>{{Op::kBuildSignalGrid, T::kToday, 1}}));
}

}  // namespace
}  // namespace pex
