/*
 * Tests the simulated market. MarketModel moves a clock through trading sessions, turns its state
 * into the MarketRecords a client reads, and logs an event for each position change. PriceWalk
 * moves a single price tick by tick within the daily limit. The tests tie the list records to the
 * events and check day boundaries, start times, record contents, wire codes, and the walk's limits
 * and spread. DateTime counts days, so one second is 1/86400, and half a second is the usual
 * tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/cp949.h"
#include "core/date_time.h"
#include "model/market/market_rows.h"
#include "sim/common/exchange_calendar.h"
#include "sim/market/market_model.h"
#include "sim/market/price_walk.h"
#include "sim/market/sim_random.h"

namespace pex::sim {
namespace {

// Session bounds in seconds of the day: 09:00 and 15:30.
constexpr int kOpen = 9 * 3600;
constexpr int kClose = 15 * 3600 + 30 * 60;

// A time on the Monday that the tests start from.
DateTime Monday(int hour, int minute = 0) { return EncodeDateTime({2024, 1, 15, hour, minute, 0, 0}); }

// Only the seed and the start are set; the other options keep their defaults.
MarketModel Model(std::uint64_t seed, DateTime start = Monday(9)) {
  MarketModelOptions options;
  options.seed = seed;
  options.start = start;
  return MarketModel(options);
}

// Gathers every record the model builds, plus two theme-stocks samples, so one comparison covers
// the whole visible state.
std::vector<MarketRecord> AllRecords(const MarketModel& m) {
  return {m.TodayRecord(),   m.HoldingsRecord(), m.NewHighRecord(),         m.FeaturedRecord(),
          m.ThemeRecord(),   m.HistoryRecord(),  m.ThemeStocksRecord("01"), m.ThemeStocksRecord("02")};
}

// Three models step 45 seconds at a time for 40 steps. The two with equal seeds must match at
// every step, and the other seed must differ at least once.
TEST(MarketModelTest, SameSeedReplaysTheSameRecords) {
  MarketModel a = Model(42, Monday(10, 30));
  MarketModel b = Model(42, Monday(10, 30));
  MarketModel other = Model(43, Monday(10, 30));
  bool differs = false;
  for (int step = 0; step < 40; ++step) {
    ASSERT_EQ(AllRecords(a), AllRecords(b)) << "step " << step;
    differs = differs || AllRecords(a) != AllRecords(other);
    a.Advance(45);
    b.Advance(45);
    other.Advance(45);
  }
  EXPECT_TRUE(differs) << "another seed should make another market";
}

// The changes a client can see between two copies of a list; new entries and closing entries both
// show up as a new row.
enum class Change { kNew, kAdditional, kPartial, kFull };

// Folds the five signal kinds into the four visible changes.
Change KindOf(SignalKind kind) {
  switch (kind) {
    case SignalKind::kNewEntry:
    case SignalKind::kClosingEntry: return Change::kNew;
    case SignalKind::kAdditionalEntry: return Change::kAdditional;
    case SignalKind::kPartialExit: return Change::kPartial;
    case SignalKind::kFullExit: return Change::kFull;
  }
  return Change::kFull;
}

using Seen = std::multiset<std::tuple<std::string, Change, std::int32_t>>;  // code, change, price

// What a client comparing two successive copies of a position list finds.
Seen Compare(const MarketRecord& now, const MarketRecord& before) {
  // A code absent before and held now is a new entry at its average price. A changed average price
  // means a full exit, reported at the partial exit price, when it drops to 0, and otherwise an
  // additional entry at the entry price. A changed partial exit price on a held row is a partial
  // exit.
  Seen seen;
  const auto previous = DecodeSignalRows(before);
  for (const SignalRow& c : DecodeSignalRows(now)) {
    // A linear search by code. Only rows of the newer copy are walked, so a row that has vanished
    // adds nothing.
    const SignalRow* p = nullptr;
    for (const SignalRow& row : previous) {
      if (row.code == c.code) {
        p = &row;
        break;
      }
    }
    if (p == nullptr) {
      if (c.held()) seen.insert({c.code.text, Change::kNew, c.average_price});
      continue;
    }
    if (c.average_price != p->average_price) {
      if (c.average_price == 0) {
        seen.insert({c.code.text, Change::kFull, c.partial_exit_price});
      } else {
        seen.insert({c.code.text, Change::kAdditional, c.entry_price});
      }
    }
    if (c.held() && c.partial_exit_price != p->partial_exit_price) {
      seen.insert({c.code.text, Change::kPartial, c.partial_exit_price});
    }
  }
  return seen;
}

// Over several trading days, the position lists change exactly as the
// model's events say, and every kind of entry and exit occurs.
TEST(MarketModelTest, PositionListsFollowTheEventsThroughEntriesAndExits) {
  // Seed 7 from Monday's opening, over three trading days.
  MarketModel m = Model(7);
  std::map<Change, int> kinds;
  for (int day = 0; day < 3; ++day) {
    ASSERT_EQ(DecodeDateTime(m.Now()).hour, 9);
    MarketRecord today = m.TodayRecord();
    MarketRecord holdings = m.HoldingsRecord();
    std::size_t events_seen = m.events().size();
    constexpr int kStep = 30;  // shorter than the minute between two events of one position
    int t = kOpen;
    // Steps stop short of the close. The remaining seconds go in one step that crosses into the
    // next day, where the lists start afresh and are not compared.
    for (; t + kStep < kClose; t += kStep) {
      m.Advance(kStep);
      const MarketRecord today_now = m.TodayRecord();
      const MarketRecord holdings_now = m.HoldingsRecord();
      Seen expected_today, expected_holdings;
      // Only the events added during this step are expected, each sorted into the list it names.
      for (std::size_t i = events_seen; i < m.events().size(); ++i) {
        const MarketEvent& e = m.events()[i];
        auto& into = e.list == PositionList::kToday ? expected_today : expected_holdings;
        into.insert({m.code(e.stock), KindOf(e.kind), e.price});
        ++kinds[KindOf(e.kind)];
      }
      events_seen = m.events().size();
      // Multisets compare exactly: each event must show as one change, and no change may appear
      // without its event.
      ASSERT_EQ(Compare(today_now, today), expected_today) << "day " << day << " second " << t;
      ASSERT_EQ(Compare(holdings_now, holdings), expected_holdings) << "day " << day << " second " << t;
      today = today_now;
      holdings = holdings_now;
    }
    m.Advance(kClose - t);  // through the close into the next trading day
  }
  EXPECT_GT(kinds[Change::kNew], 10);
  EXPECT_GT(kinds[Change::kAdditional], 0);
  EXPECT_GT(kinds[Change::kPartial], 0);
  EXPECT_GT(kinds[Change::kFull], 0);
}

TEST(MarketModelTest, OpenPositionsBecomeTheNextDaysHoldings) {
  MarketModel m = Model(3);
  // kClose - kOpen - 1 seconds after 09:00 is one second before the close.
  m.Advance(kClose - kOpen - 1);  // 15:29:59 on Monday
  std::set<std::string> held_today;
  for (const SignalRow& r : DecodeSignalRows(m.TodayRecord())) {
    if (r.held()) held_today.insert(r.code.text);
  }
  ASSERT_FALSE(held_today.empty());

  // One more second crosses the close. The clock jumps to the next day's opening, today's list and
  // the event log start empty, and the open positions move to the holdings list.
  m.Advance(1);
  const CivilTime now = DecodeDateTime(m.Now());
  EXPECT_EQ(std::tie(now.day, now.hour, now.minute, now.second), std::make_tuple(16, 9, 0, 0));
  EXPECT_EQ(m.TodayRecord().RowCount(), 0);
  EXPECT_EQ(m.events().size(), 0u);
  std::set<std::string> in_holdings;
  for (const SignalRow& r : DecodeSignalRows(m.HoldingsRecord())) {
    EXPECT_TRUE(r.held()) << r.code.text << ": positions closed earlier are gone";
    in_holdings.insert(r.code.text);
    if (held_today.count(r.code.text)) {
      // Positions carried over keep their entry day in YYMMDD form, here the Monday they were
      // opened.
      EXPECT_EQ(r.entry_time, 240115) << r.code.text;
    }
  }
  for (const std::string& code : held_today) EXPECT_TRUE(in_holdings.count(code)) << code;
}

TEST(MarketModelTest, StartTimeFindsTheDaySoFar) {
  struct Case {
    DateTime start;
    int day, hour, minute;
  };
  // Within the session the model starts at the given time. Before the opening or at the weekend it
  // starts at the next trading opening, and after the close at the next day's opening.
  const Case cases[] = {
      {Monday(13, 15), 15, 13, 15},
      {Monday(7, 0), 15, 9, 0},                              // before the opening
      {EncodeDateTime({2024, 1, 13, 11, 0, 0, 0}), 15, 9, 0},  // Saturday: Monday's opening
      {Monday(16, 0), 16, 9, 0},                             // after the close: the next day
  };
  for (const Case& c : cases) {
    const MarketModel m = Model(5, c.start);
    const CivilTime now = DecodeDateTime(m.Now());
    EXPECT_EQ(std::tie(now.day, now.hour, now.minute), std::tie(c.day, c.hour, c.minute))
        << FormatTimeColons(c.start);
    // Events replayed to reach the start all lie between that day's opening and the current time.
    for (const MarketEvent& e : m.events()) {
      EXPECT_LE(e.time, m.Now());
      EXPECT_GE(e.time, std::floor(m.Now()) + kOpen / 86400.0);
    }
  }
  // By 13:15 the replayed morning has produced more than five events.
  EXPECT_GT(Model(5, Monday(13, 15)).events().size(), 5u);
}

// Within 09:00 to 15:29:59 the live start is the given time. Otherwise it is 11:00: on the same
// day before the opening, on the next trading day after the close, and on Monday from Friday
// evening or Saturday.
TEST(MarketModelTest, LiveStartIsNowDuringTradingHoursElseALateMorning) {
  struct Case {
    CivilTime now;
    CivilTime start;
  };
  const Case cases[] = {
      {{2024, 1, 15, 9, 0, 0, 0}, {2024, 1, 15, 9, 0, 0, 0}},
      {{2024, 1, 15, 15, 29, 59, 0}, {2024, 1, 15, 15, 29, 59, 0}},
      {{2024, 1, 15, 8, 59, 0, 0}, {2024, 1, 15, 11, 0, 0, 0}},
      {{2024, 1, 15, 15, 30, 0, 0}, {2024, 1, 16, 11, 0, 0, 0}},
      {{2024, 1, 19, 20, 0, 0, 0}, {2024, 1, 22, 11, 0, 0, 0}},  // Friday evening
      {{2024, 1, 20, 10, 0, 0, 0}, {2024, 1, 22, 11, 0, 0, 0}},  // Saturday
  };
  for (const Case& c : cases) {
    const DateTime start = MarketStartFor(EncodeDateTime(c.now));
    EXPECT_NEAR(start, EncodeDateTime(c.start), 0.5 / 86400) << c.now.day << " " << c.now.hour;
  }
}

// day_end is a second of the day. When it falls after the close, the model stands still from 15:30
// until then and only afterwards opens the next trading day. With 0 it jumps straight to the next
// opening.
TEST(MarketModelTest, ADayEndAfterTheCloseKeepsTheDayQuietUntilThen) {
  const auto at = [](int hour, int minute) { return Monday(hour, minute); };
  MarketModelOptions options;
  options.seed = 5;
  options.start = at(15, 0);
  options.day_end = 16 * 3600 + 40 * 60;
  MarketModel late(options);
  options.day_end = 0;
  MarketModel usual(options);

  late.Advance(30 * 60);  // 15:30: trading is over, the day is not
  usual.Advance(30 * 60);
  EXPECT_NEAR(late.Now(), at(15, 30), 0.5 / 86400);
  // Monday(9) + 1 is 09:00 on the following day, one DateTime unit later.
  EXPECT_NEAR(usual.Now(), Monday(9) + 1, 0.5 / 86400);  // Tuesday's opening

  const std::vector<MarketRecord> closed = AllRecords(late);
  const std::size_t events = late.events().size();
  late.Advance(70 * 60 - 1);  // 16:39:59: nothing moves after the close
  EXPECT_NEAR(late.Now(), at(16, 39) + 59.0 / 86400, 0.5 / 86400);
  // Between the close and the day end no record changes and no event is logged.
  EXPECT_EQ(AllRecords(late), closed);
  EXPECT_EQ(late.events().size(), events);
  late.Advance(1);  // 16:40: the next trading day opens
  EXPECT_NEAR(late.Now(), Monday(9) + 1, 0.5 / 86400);

  // A day end before the close changes nothing.
  options.day_end = 12 * 3600;
  MarketModel early(options);
  early.Advance(30 * 60);
  EXPECT_NEAR(early.Now(), Monday(9) + 1, 0.5 / 86400);
}

// TradingDayAt keeps a weekday's date and sets the time to the given second, even when that is
// earlier than now. Saturday and Sunday move to Monday.
TEST(MarketModelTest, TradingDayAtMovesAWeekendToMonday) {
  struct Case {
    CivilTime now;
    int second;
    CivilTime expected;
  };
  const Case cases[] = {
      {{2024, 1, 15, 20, 0, 0, 0}, 9 * 3600, {2024, 1, 15, 9, 0, 0, 0}},   // Monday evening: that day
      {{2024, 1, 19, 3, 0, 0, 0}, 16 * 3600 + 40 * 60, {2024, 1, 19, 16, 40, 0, 0}},
      {{2024, 1, 20, 10, 0, 0, 0}, 9 * 3600, {2024, 1, 22, 9, 0, 0, 0}},  // Saturday
      {{2024, 1, 21, 23, 59, 0, 0}, 0, {2024, 1, 22, 0, 0, 0, 0}},        // Sunday
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TradingDayAt(EncodeDateTime(c.now), c.second), EncodeDateTime(c.expected), 0.5 / 86400)
        << c.now.day << " " << c.second;
    // Each expected time gives back the second it was built from.
    EXPECT_EQ(SecondOfDay(EncodeDateTime(c.expected)), c.second);
  }
}

TEST(MarketModelTest, RecordsCarryWhatTheClientExpects) {
  MarketModel m = Model(11, Monday(14));
  const std::set<std::string> labels = {"신규진입", "종가진입", "추가진입", "부분청산", "전체청산", "보유중"};

  for (const MarketRecord& r : {m.TodayRecord(), m.HoldingsRecord()}) {
    ASSERT_GT(r.RowCount(), 0);
    for (const SignalRow& row : DecodeSignalRows(r)) {
      // Each code is seven characters beginning with 'A'.
      EXPECT_EQ(row.code.text.size(), 7u);
      EXPECT_EQ(row.code.text[0], 'A');
      EXPECT_EQ(Cp949ToUtf8(row.name).find("\xEF\xBF\xBD"), std::string::npos);  // valid CP949
      std::string label = Cp949ToUtf8(row.signal_type);
      // A leading '*' may precede the signal label and is stripped before the check.
      if (!label.empty() && label[0] == '*') label.erase(0, 1);
      EXPECT_TRUE(labels.count(label)) << label;
      EXPECT_GT(row.entry_time, 0);
      EXPECT_GT(row.price, 0);
      EXPECT_LE(std::abs(row.change_rate), 30.0);
    }
  }
  for (const SignalRow& row : DecodeSignalRows(m.TodayRecord())) {
    EXPECT_GE(row.entry_time, 90000);  // HHMMSS within the session
    EXPECT_LT(row.entry_time, 153000);
  }
  for (const SignalRow& row : DecodeSignalRows(m.HoldingsRecord())) {
    EXPECT_GT(row.entry_time, 231200);  // YYMMDD before today
    EXPECT_LT(row.entry_time, 240115);
  }

  // Theme codes are two digits, the rows are ranked by change rate from highest down, and each
  // rate is under 0.3 in size. Every listed theme answers with a non-empty stocks record, while an
  // empty or unlisted code gets zero rows.
  const auto themes = DecodeThemeRows(m.ThemeRecord());
  ASSERT_GE(themes.size(), 20u);
  for (std::size_t i = 0; i < themes.size(); ++i) {
    EXPECT_EQ(themes[i].code.text.size(), 2u);
    EXPECT_TRUE(themes[i].code.text >= "00" && themes[i].code.text <= "99");
    EXPECT_LT(std::abs(themes[i].change_rate), 0.3);
    if (i > 0) {
      EXPECT_GE(themes[i - 1].change_rate, themes[i].change_rate) << "ranked";
    }
    const MarketRecord stocks = m.ThemeStocksRecord(themes[i].code.text);
    EXPECT_TRUE(stocks.Is(kTagThemeStocks));
    EXPECT_GT(stocks.RowCount(), 0) << themes[i].code.text;
  }
  EXPECT_EQ(m.ThemeStocksRecord("").RowCount(), 0);
  EXPECT_EQ(m.ThemeStocksRecord("98").RowCount(), 0);

  // The history: the day's last 60 events, oldest first, each with its wire code.
  ASSERT_FALSE(m.events().empty());
  // The start index is the size minus 60, or 0 when there are fewer than 60 events, so the slice
  // is the last 60 events in order.
  std::vector<HistoryRow> expected;
  for (std::size_t i = m.events().size() - std::min<std::size_t>(m.events().size(), 60);
       i < m.events().size(); ++i) {
    const MarketEvent& e = m.events()[i];
    // A history row carries the stock name, the SignalWireCode, the price and the event time.
    expected.push_back({m.name(e.stock), SignalWireCode(e.kind, e.list), e.price, e.time});
  }
  EXPECT_EQ(DecodeHistoryRows(m.HistoryRecord()), expected);
  EXPECT_TRUE(m.NewHighRecord().Is(kTagNewHigh));
  EXPECT_TRUE(m.FeaturedRecord().Is(kTagFeatured));
  EXPECT_GT(m.FeaturedRecord().RowCount(), 0);
}

// The codes the client reads from the history record.
TEST(MarketModelTest, SignalKindsGoOutAsTheClientsCodes) {
  struct Case {
    SignalKind kind;
    PositionList list;
    std::int32_t code;
  };
  // Entries are positive and exits negative. The holdings list has its own codes, 4, -3 and -4,
  // for an additional entry, a partial exit and a full exit.
  const Case cases[] = {
      {SignalKind::kNewEntry, PositionList::kToday, 1},
      {SignalKind::kClosingEntry, PositionList::kToday, 2},
      {SignalKind::kAdditionalEntry, PositionList::kToday, 3},
      {SignalKind::kAdditionalEntry, PositionList::kHoldings, 4},
      {SignalKind::kPartialExit, PositionList::kToday, -1},
      {SignalKind::kPartialExit, PositionList::kHoldings, -3},
      {SignalKind::kFullExit, PositionList::kToday, -2},
      {SignalKind::kFullExit, PositionList::kHoldings, -4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SignalWireCode(c.kind, c.list), c.code) << static_cast<int>(c.kind);
  }
}

// Driven hard one way, a price stops at the daily limit: the last tick within
// 30% of the previous close, also where the nearest tick lies beyond it or
// the tick size changes on the way.
TEST(PriceWalkTest, APriceStopsAtTheLastTickWithinTheDailyLimit) {
  struct Case {
    std::int32_t previous_close;
    double lean;  // a fraction of the price over the day
    std::int32_t limit_price;
  };
  // A lean of 50 or -50 drives the price to the limit well within the 3000 steps. For example, a
  // close of 12350 allows a move of 30%, that is 3705, for a limit of 16055. Ticks there are 10
  // apart, so 16050 is the last one within the limit.
  const Case cases[] = {
      {12350, 50, 16050},   // 16055 is the limit; the nearest tick, 16060, is past it
      {12330, -50, 8640},   // 8631 is the limit; the nearest tick, 8630, is past it
      {3850, 50, 5000},     // 5005: ticks of 10 from 5000 on
      {2860, -50, 2005},    // 2002: ticks of 5 from 2000 on
      {71000, 50, 92300},   // exactly on a tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.previous_close);
    SimRandom random(4);
    // The walk's daily swing is 0.03. With no gap, OpenDay opens at the previous close.
    PriceWalk walk(c.previous_close, 0.03);
    const std::int32_t open = walk.OpenDay(c.previous_close, 0.0, c.lean);
    EXPECT_EQ(open, c.previous_close);
    std::int32_t last = open;
    for (int second = 0; second < 3000; ++second) {
      // A second without a trade returns nothing. Every price returned must lie on the tick grid
      // and within 30% of the previous close.
      const std::optional<std::int32_t> price = walk.Step(random);
      if (!price) continue;
      ASSERT_EQ(RoundToTick(*price), *price) << "off the tick grid";
      ASSERT_LE(std::abs(*price - c.previous_close), 0.3 * c.previous_close);
      last = *price;
    }
    EXPECT_EQ(last, c.limit_price);
    // An opening gap past the limit opens at the limit.
    PriceWalk gapped(c.previous_close, 0.03);
    // A gap of plus or minus 1.0, far past 30%, must open at the same limit price the walk
    // reached.
    EXPECT_EQ(gapped.OpenDay(c.previous_close, c.lean > 0 ? 1.0 : -1.0, 0), c.limit_price);
  }
}

// Without a lean, the walk moves in about a third of the seconds and spreads
// by about the daily swing over a session.
TEST(PriceWalkTest, ASessionSpreadsByAboutTheDailySwing) {
  // 400 sessions of 23400 seconds each, starting from 100000 with a 0.02 swing and no lean; the
  // fixed seed keeps the statistics repeatable.
  SimRandom random(8);
  constexpr int kDays = 400;
  int trades = 0;
  double squares = 0;
  for (int day = 0; day < kDays; ++day) {
    PriceWalk walk(100000, 0.02);
    walk.OpenDay(100000, 0, 0);
    std::int32_t price = 100000;
    for (int second = 0; second < kClose - kOpen; ++second) {
      if (const std::optional<std::int32_t> traded = walk.Step(random)) {
        price = *traded;
        ++trades;
      }
    }
    // Adds the square of the day's log return, so the root mean square below estimates the spread
    // over a session.
    squares += std::pow(std::log(price / 100000.0), 2);
  }
  // About 35% of seconds must trade, within one point, and the spread must be 0.02 within 0.004.
  EXPECT_NEAR(trades / (kDays * double{kClose - kOpen}), 0.35, 0.01);
  EXPECT_NEAR(std::sqrt(squares / kDays), 0.02, 0.004);
}

}  // namespace
}  // namespace pex::sim
