/*
 * Checks the simulated strategy screener and the joiner that splits a client byte stream into
 * strategy requests. A Screened pair builds a MarketModel from a seed and start time, and a
 * StrategyModel over that market. Calling Advance on the market moves every later Select or
 * ResultRecord answer forward, so each test reads results, advances by a number of seconds, then
 * reads again. The joiner tests send the list request and three index requests in pieces of
 * several sizes. They check that each request comes out once its last byte is in, and that an
 * unknown message type stops the joiner for good.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/date_time.h"
#include "model/market/market_rows.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_rows.h"
#include "sim/market/market_model.h"
#include "sim/strategy/strategy_model.h"
#include "sim/strategy/strategy_request_joiner.h"

namespace pex::sim {
namespace {

// A Monday at 10:00, inside trading hours, so the market starts open.
DateTime MondayTen() { return EncodeDateTime({2024, 1, 15, 10, 0, 0, 0}); }

// Each test gets its own seed, so runs repeat exactly; the start time decides where in the trading
// day the market begins.
MarketModelOptions Options(std::uint64_t seed = 7, DateTime start = MondayTen()) {
  MarketModelOptions o;
  o.seed = seed;
  o.start = start;
  return o;
}

// A market and the strategies over it.
struct Screened {
  // The market is declared before the model, so it is built first; the model is constructed from
  // it and follows the market's later Advance calls.
  explicit Screened(const MarketModelOptions& options) : market(options), model(market) {}
  MarketModel market;
  StrategyModel model;
};

// Returns strategy_count() when the name is absent, because find then gives end(); the tests use
// EXPECT_LT against the count to check that a name exists.
int IndexOf(const StrategyModel& model, const std::string& name) {
  const auto& names = model.strategy_names();
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

// --- Model ------------------------------------------------------------------

TEST(StrategyModelTest, ListsBelievableStrategiesInTheListRecord) {
  const Screened screened(Options());
  const StrategyModel& model = screened.model;
  EXPECT_GE(model.strategy_count(), 10);
  const StrategyRecord list = model.ListRecord();
  EXPECT_EQ(ClassifyStrategyRecord(list), StrategyRecordType::kList);
  EXPECT_EQ(StrategyChooserItems(list), model.strategy_names());
  const std::set<std::string> distinct(model.strategy_names().begin(), model.strategy_names().end());
  // Collapsing the names into a set and comparing sizes proves that no strategy name appears
  // twice.
  EXPECT_EQ(distinct.size(), model.strategy_names().size());
  EXPECT_LT(IndexOf(model, "골든크로스 돌파"), model.strategy_count());
  EXPECT_LT(IndexOf(model, "거래량 급증"), model.strategy_count());
}

TEST(StrategyModelTest, ResultRowsAreWellFormed) {
  Screened screened(Options());
  const StrategyModel& model = screened.model;
  // Six half-hour steps of 1800 seconds check the rows at several points of the trading day, not
  // only at the start.
  for (int step = 0; step < 6; ++step) {
    for (int i = 0; i < model.strategy_count(); ++i) {
      const StrategyRecord record = model.ResultRecord(i);
      ASSERT_EQ(ClassifyStrategyRecord(record), StrategyRecordType::kResult);
      // A result holds at most 100 rows, the entry capacity of a record.
      ASSERT_LE(record.RawCount(), 100);
      std::set<std::string> codes;
      for (const StrategyResultRow& row : DecodeStrategyResultRows(record)) {
        SCOPED_TRACE(model.strategy_names()[static_cast<std::size_t>(i)] + " " + row.code.text);
        // "A" and the six digits the broker link types.
        ASSERT_EQ(row.code.text.size(), 7u);
        EXPECT_EQ(row.code.text[0], 'A');
        EXPECT_TRUE(std::all_of(row.code.text.begin() + 1, row.code.text.end(),
                                [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
        EXPECT_TRUE(codes.insert(row.code.text).second) << "a stock twice in one result";
        EXPECT_FALSE(Cp949ToUtf8(row.name).empty());
        EXPECT_GT(row.price, 0);
        EXPECT_GT(row.reference_price, 0);
        EXPECT_GE(row.trading_value, 0);
        EXPECT_GT(row.market_cap, 0);
        // The change rate is recomputed from the two prices. For example, a price of 7,100 over a
        // reference of 7,000 gives 100 * 100 / 7000, about 1.43 percent.
        const double rate = (row.price - row.reference_price) * 100.0 / row.reference_price;
        EXPECT_NEAR(row.change_rate, rate, 1e-9);
        EXPECT_LE(std::abs(rate), 30.0 + 1e-9) << "the daily price limit";
      }
    }
    screened.market.Advance(1800);
  }
}

TEST(StrategyModelTest, TheLargestCapsFillAWholeRecord) {
  const Screened screened(Options());
  const StrategyModel& model = screened.model;
  // Only a market with more than 100 stocks can fill all 100 slots.
  ASSERT_GT(screened.market.stock_count(), 100);
  const auto rows = model.Select(IndexOf(model, "시가총액 상위 100"));
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.market_cap > b.market_cap;
  }));
}

TEST(StrategyModelTest, EveryStrategySelectsSomethingInTheCourseOfADay) {
  // Starting at 9:00, 78 samples five minutes apart (Advance(300) moves 300 seconds) cover the 390
  // minutes up to 15:30.
  Screened screened(Options(3, EncodeDateTime({2024, 1, 15, 9, 0, 0, 0})));
  const StrategyModel& model = screened.model;
  // Holds the largest number of rows each strategy returned at any sample, so a strategy passes if
  // it matched at least once during the day.
  std::vector<int> most(static_cast<std::size_t>(model.strategy_count()), 0);
  for (int minute = 0; minute < 390; minute += 5) {
    for (int i = 0; i < model.strategy_count(); ++i) {
      auto& m = most[static_cast<std::size_t>(i)];
      m = std::max(m, static_cast<int>(model.Select(i).size()));
    }
    screened.market.Advance(300);
  }
  for (int i = 0; i < model.strategy_count(); ++i) {
    EXPECT_GT(most[static_cast<std::size_t>(i)], 0) << model.strategy_names()[static_cast<std::size_t>(i)];
  }
}

TEST(StrategyModelTest, SameSeedRepeatsAndResultsMoveWithTime) {
  Screened screened_a(Options(11));
  Screened screened_b(Options(11));
  const Screened screened_other(Options(12));
  const StrategyModel& a = screened_a.model;
  const StrategyModel& b = screened_b.model;
  const StrategyModel& other = screened_other.model;
  const int caps = IndexOf(a, "시가총액 상위 100");
  bool any_seed_difference = false;
  for (int i = 0; i < a.strategy_count(); ++i) {
    EXPECT_EQ(a.ResultRecord(i), b.ResultRecord(i)) << i;
    // Different seeds only need to differ for some strategy, not for every one.
    any_seed_difference |= a.ResultRecord(i) != other.ResultRecord(i);
  }
  EXPECT_TRUE(any_seed_difference);

  const auto before = a.Select(caps);
  // Both same-seed markets move by the same 600 seconds, so they must stay equal afterwards.
  screened_a.market.Advance(600);
  screened_b.market.Advance(600);
  const auto after = a.Select(caps);
  EXPECT_EQ(after, b.Select(caps));
  int moved = 0;
  for (const auto& row : after) {
    const auto same = std::find_if(before.begin(), before.end(),
                                   [&](const auto& r) { return r.code == row.code; });
    // Only stocks that are in the list both before and after are counted; a stock counts as moved
    // if its price or its trading value changed.
    if (same != before.end() && (same->price != row.price || same->trading_value != row.trading_value)) {
      ++moved;
    }
  }
  EXPECT_GT(moved, 50) << "ten minutes of trading move most stocks";
}

TEST(StrategyModelTest, TheCloseCarriesPricesIntoTheNextTradingDay) {
  // Friday 15:29:00: a minute later the market opens on Monday.
  Screened screened(Options(5, EncodeDateTime({2024, 1, 19, 15, 29, 0, 0})));
  const StrategyModel& model = screened.model;
  const int caps = IndexOf(model, "시가총액 상위 100");
  const auto friday = model.Select(caps);
  // Advancing 60 seconds from Friday 15:29 crosses the weekend, and the checks below expect Monday
  // 9:00.
  screened.market.Advance(60);
  const CivilTime now = DecodeDateTime(model.Now());
  EXPECT_EQ(now.day, 22);
  EXPECT_EQ(now.hour, 9);
  EXPECT_EQ(now.minute, 0);
  const auto monday = model.Select(caps);
  int carried = 0;
  for (const auto& row : monday) {
    EXPECT_EQ(row.trading_value, 0) << "nothing traded yet";
    const auto same = std::find_if(friday.begin(), friday.end(),
                                   [&](const auto& r) { return r.code == row.code; });
    // The reference price of a stock that stays in the list changes overnight. This is counted
    // over all rows, because a stock whose close equals its old reference keeps the same value.
    if (same != friday.end() && same->reference_price != row.reference_price) ++carried;
  }
  EXPECT_GT(carried, 0) << "Friday's closing prices are Monday's reference prices";
}

TEST(StrategyModelTest, UnknownIndexGivesAnEmptyResult) {
  const Screened screened(Options());
  const StrategyModel& model = screened.model;
  // Cases cover a negative index, the first index past the end and a far larger one. Each still
  // gives a result record, just with no rows.
  for (const int index : {-1, model.strategy_count(), 1000}) {
    const StrategyRecord record = model.ResultRecord(index);
    EXPECT_EQ(ClassifyStrategyRecord(record), StrategyRecordType::kResult);
    EXPECT_EQ(record.RawCount(), 0) << index;
  }
}

// The strategy feed and the market feed quote one market: a stock that both
// show has, at any moment, the same price, change rate and trading value in
// a strategy result as in the market feed's lists.
TEST(StrategyModelTest, ResultsQuoteTheMarketFeedsPricesAtTheSameMoment) {
  Screened screened(Options(9, EncodeDateTime({2024, 1, 15, 9, 30, 0, 0})));
  MarketModel& market = screened.market;
  int compared = 0;
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE(FormatTimeColons(market.Now()));
    // Every stock row the market feed would send now, by code.
    std::vector<MarketRecord> lists = {market.TodayRecord(), market.HoldingsRecord(),
                                       market.NewHighRecord(), market.FeaturedRecord()};
    for (const ThemeRow& theme : DecodeThemeRows(market.ThemeRecord())) {
      lists.push_back(market.ThemeStocksRecord(theme.code.text));
    }
    std::map<std::string, SignalRow> listed;
    for (const MarketRecord& list : lists) {
      // A stock on several lists keeps the row from the last list read; they should all agree at
      // the same moment.
      for (const SignalRow& row : DecodeSignalRows(list)) listed[row.code.text] = row;
    }
    for (int i = 0; i < screened.model.strategy_count(); ++i) {
      for (const StrategyResultRow& row : screened.model.Select(i)) {
        const auto same = listed.find(row.code.text);
        if (same == listed.end()) continue;
        SCOPED_TRACE(row.code.text);
        EXPECT_EQ(row.price, same->second.price);
        EXPECT_EQ(row.trading_value, same->second.trading_value);
        // The market feed's change rate has two decimals, so the strategy's exact rate is rounded
        // to hundredths before comparing.
        EXPECT_DOUBLE_EQ(std::round(row.change_rate * 100) / 100, same->second.change_rate);
        ++compared;
      }
    }
    // Eight steps of 1500 seconds start at 9:30, so later samples fall at other points of the
    // session.
    market.Advance(1500);
  }
  EXPECT_GT(compared, 500) << "most stocks are on both feeds";
}

// --- Request joiner --------------------------------------------------------

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) {
  return std::vector<std::uint8_t>(span.begin(), span.end());
}

TEST(StrategyRequestJoinerTest, JoinsRequestsOfBothSizesCutAnywhere) {
  // The stream is one list request of 31216 bytes followed by three index requests of 336 bytes,
  // 32224 bytes in all.
  std::vector<std::uint8_t> stream = Bytes(WriteStrategyListRequest().bytes());
  for (const std::int32_t index : {4, -2, 11}) {
    const auto request = Bytes(WriteStrategyRequest(index).bytes());
    stream.insert(stream.end(), request.begin(), request.end());
  }
  using Kind = StrategyClientRequest::Kind;
  // Whole, in pieces that cut through the message types, byte by byte.
  for (const std::size_t piece : {stream.size(), std::size_t{10000}, std::size_t{5}, std::size_t{1}}) {
    StrategyRequestJoiner joiner;
    std::vector<StrategyClientRequest> seen;
    std::vector<std::size_t> seen_after;  // bytes fed when each request came
    // The last piece may be shorter: n is capped by the bytes left.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      const std::size_t n = std::min(piece, stream.size() - at);
      // Feed returns false only when the stream is rejected, so every piece of a valid stream must
      // be accepted.
      ASSERT_TRUE(joiner.Feed(std::span(stream).subspan(at, n), [&](const StrategyClientRequest& r) {
        seen.push_back(r);
        seen_after.push_back(at + n);
      }));
    }
    SCOPED_TRACE(piece);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].kind, Kind::kList);
    EXPECT_EQ(seen[1].kind, Kind::kStrategy);
    EXPECT_EQ(seen[1].index, 4);
    EXPECT_EQ(seen[2].index, -2);
    EXPECT_EQ(seen[3].index, 11);
    // After the last byte no partial request may remain buffered.
    EXPECT_EQ(joiner.held(), 0u);
    if (piece == 1) {
      // Fed one byte at a time, the list request comes out on byte 31216 (its size) and the first
      // index request 336 bytes later, at 31552.
      EXPECT_EQ(seen_after[0], 31216u) << "handled once its last byte is in";
      EXPECT_EQ(seen_after[1], 31216u + 336u);
    }
  }
}

TEST(StrategyRequestJoinerTest, AnUnknownTypeEndsTheStream) {
  StrategyRequestJoiner joiner;
  int requests = 0;
  auto count = [&](const StrategyClientRequest&) { ++requests; };
  std::vector<std::uint8_t> stream = Bytes(WriteStrategyRequest(1).bytes());
  // Twenty bytes of a record whose type is neither request are enough to cover its header, and its
  // tag is checked once the header is in.
  const auto bad = Bytes(StrategyRecordWriter("PEXTLIST").Finish().bytes());
  stream.insert(stream.end(), bad.begin(), bad.begin() + 20);
  EXPECT_FALSE(joiner.Feed(stream, count));
  // The request before the bad bytes is delivered before the stream is rejected.
  EXPECT_EQ(requests, 1) << "the request before it still counts";
  EXPECT_TRUE(joiner.failed());
  // Once failed, the joiner rejects even a valid request.
  EXPECT_FALSE(joiner.Feed(WriteStrategyRequest(2).bytes(), count));
  EXPECT_EQ(requests, 1);

  // "SIG_LIS" with length byte 7 is not a request either.
  StrategyRequestJoiner short_tag;
  // A length byte of 7 followed by eight characters; only the length byte makes it differ from the
  // list request's header.
  std::vector<std::uint8_t> head = {7, 'S', 'I', 'G', '_', 'L', 'I', 'S', 'T'};
  EXPECT_FALSE(short_tag.Feed(head, count));
}

}  // namespace
}  // namespace pex::sim
