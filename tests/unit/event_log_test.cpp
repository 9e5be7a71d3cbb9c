/*
 * Checks how signal and history records, serialized by the market record writer, become
 * timestamped event lines and structured events in an EventLog. The Log helper writes a current
 * and a previous signal record, runs LogPositionChanges over the pair and returns the log's lines
 * top first, while the history tests go through LogHistory the same way. The other tests pin the
 * line layout, the handling of time stamps outside the calendar and the log's capacity limit.
 */
#include "model/market/event_log.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/cp949.h"
#include "model/market/market_record_writer.h"

namespace pex {
namespace {

// One time stamp shared by every position-change case, so each expected line starts with
// [10:00:05].
const DateTime kTen = EncodeDateTime({2026, 12, 12, 10, 0, 5, 0});

// The name is stored as CP949 bytes, and average, entry and partial-exit prices are the three
// fields the comparisons below read.
SignalRow Row(const char* code, const char* name, int average, int entry, int partial) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.average_price = average;
  row.entry_price = entry;
  row.partial_exit_price = partial;
  return row;
}

// The current list is always tagged as today's; previous_tag lets a case compare against a record
// of another type.
std::vector<std::string> Log(const std::vector<SignalRow>& current,
                             const std::vector<SignalRow>& previous,
                             std::string_view previous_tag = kTagToday) {
  EventLog log;
  const LoggedEvents events = LogPositionChanges(WriteSignalRecord(kTagToday, current),
                                                 WriteSignalRecord(previous_tag, previous), kTen, log);
  // Every line handed back in LoggedEvents must also have gone into the log itself.
  EXPECT_EQ(events.lines.size(), log.lines().size());
  return {log.lines().begin(), log.lines().end()};
}

TEST(EventLogTest, LineFormat) {
  // Prices get thousands separators, so 72300 prints as 72,300, and a negative price keeps its
  // sign, as in -1,500.
  EXPECT_EQ(EventLine(kTen, EventKind::kNewEntry, Utf8ToCp949("삼성전자"), 72300),
            "  [10:00:05]  신규진입 : 삼성전자  72,300원");
  EXPECT_EQ(EventLine(kTen, EventKind::kFullExit, "X", -1500), "  [10:00:05]  전체청산 : X  -1,500원");
  EXPECT_EQ(EventLine(kTen, EventKind::kClosingEntry, "X", 0), "  [10:00:05]  종가진입 : X  0원");
}

TEST(EventLogTest, PositionChangesOfOneComparison) {
  struct Case {
    const char* what;
    std::vector<SignalRow> previous;
    std::vector<SignalRow> current;
    std::vector<std::string> log;  // top line first
  };
  // From these cases, a row counts as held when its average price is non-zero: a new holding logs
  // the average price, an entry from zero logs the entry price, and a full exit logs the
  // partial-exit price, 160 rather than the entry price 110.
  const Case cases[] = {
      {"new holding", {}, {Row("A1", "가", 100, 110, 0)}, {"  [10:00:05]  신규진입 : 가  100원"}},
      {"new in the list but not held", {}, {Row("A1", "가", 0, 0, 0)}, {}},
      {"held from zero is an additional entry",
       {Row("A1", "가", 0, 0, 0)},
       {Row("A1", "가", 100, 110, 0)},
       {"  [10:00:05]  추가진입 : 가  110원"}},
      {"holding and partial exit changed: partial exit on top",
       {Row("A1", "가", 100, 110, 0)},
       {Row("A1", "가", 120, 130, 140)},
       {"  [10:00:05]  부분청산 : 가  140원", "  [10:00:05]  추가진입 : 가  130원"}},
      {"full exit takes the partial-exit field",
       {Row("A1", "가", 100, 110, 150)},
       {Row("A1", "가", 0, 110, 160)},
       {"  [10:00:05]  전체청산 : 가  160원"}},
      {"unchanged", {Row("A1", "가", 100, 110, 0)}, {Row("A1", "가", 100, 110, 0)}, {}},
      {"gone from the list", {Row("A1", "가", 100, 110, 0)}, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Log(c.current, c.previous), c.log) << c.what;
}

// Only a previous record tagged as today's is compared: an empty tag or the holdings tag yields no
// lines, even for a new holding.
TEST(EventLogTest, NothingAgainstACopyOfAnotherType) {
  EXPECT_TRUE(Log({Row("A1", "가", 100, 110, 0)}, {}, "").empty());  // first record after start
  EXPECT_TRUE(Log({Row("A1", "가", 100, 110, 0)}, {}, kTagHoldings).empty());
}

TEST(EventLogTest, HistoryRowsGoOnTopInRowOrderAndUnknownCodesAddNothing) {
  std::vector<HistoryRow> rows;
  // Codes 1, -2 and 3 log a new entry, a full exit and an additional entry; codes 0 and 5 log
  // nothing. Each line is prepended, so the last row, code 3, ends on top.
  for (int code : {1, 0, -2, 5, 3}) {
    HistoryRow row;
    row.name = Utf8ToCp949("종목" + std::to_string(code));
    row.signal_code = code;
    row.price = 1000;
    row.time = EncodeDateTime({2026, 12, 12, 9, 1, 2, 0});
    rows.push_back(row);
  }
  EventLog log;
  const LoggedEvents events = LogHistory(WriteHistoryRecord(rows), log);
  const std::vector<std::string> expected = {
      "  [09:01:02]  추가진입 : 종목3  1,000원",
      "  [09:01:02]  전체청산 : 종목-2  1,000원",
      "  [09:01:02]  신규진입 : 종목1  1,000원",
  };
  EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()), expected);
  EXPECT_EQ(events.lines.size(), 3u);
}

// A server's time stamp far outside any calendar (found while fuzzing the
// market feed) is logged like one that is not a number, as midnight.
TEST(EventLogTest, HistoryTimesOutsideTheCalendarShowAsMidnight) {
  std::vector<HistoryRow> rows;
  // Each of these values, NaN included, must print as 00:00:00 with one line per row.
  for (double time : {1e300, -1e300, 9.3e18, -9.3e18, 1e10, 2958466.5, -693595.25,
                      std::numeric_limits<double>::quiet_NaN()}) {
    HistoryRow row;
    row.name = Utf8ToCp949("가");
    row.signal_code = 1;
    row.price = 1000;
    row.time = time;
    rows.push_back(row);
  }
  EventLog log;
  const LoggedEvents events = LogHistory(WriteHistoryRecord(rows), log);
  ASSERT_EQ(events.lines.size(), rows.size());
  for (const std::string& line : events.lines) EXPECT_EQ(line, "  [00:00:00]  신규진입 : 가  1,000원");
}

TEST(EventLogTest, TheLogKeepsItsNewestLinesUpToItsCapacity) {
  // With capacity 3 and five prepends, the two oldest lines fall off the bottom and Prepend
  // returns true for each of those two drops.
  EventLog log(3);
  int dropped = 0;
  for (int i = 0; i < 5; ++i) dropped += log.Prepend(std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(std::vector<std::string>(log.lines().begin(), log.lines().end()),
            (std::vector<std::string>{"4", "3", "2"}));
  EXPECT_EQ(dropped, 2);
  // A default-constructed log holds 10,000 lines.
  EXPECT_EQ(EventLog().capacity(), 10'000u);
}

}  // namespace
}  // namespace pex

namespace pex {
namespace {

// The events carry what the lines leave out (code, name, the row's change_rate as rate, and the
// comparison time), in current-row order, so the first row's new holding comes before the second
// row's exit.
TEST(EventLogTest, EachLoggedPositionChangeComesWithItsEvent) {
  EventLog log;
  SignalRow held = Row("A032820", "우리기술", 3100, 3100, 0);
  held.change_rate = 4.31;
  // Average 0 after an average of 70000 in the previous record is a full exit, priced from the
  // partial-exit field as 72000.
  SignalRow exited = Row("A005930", "삼성전자", 0, 0, 72000);
  const std::vector<SignalRow> current = {held, exited};
  const std::vector<SignalRow> previous = {Row("A005930", "삼성전자", 70000, 70000, 0)};
  const LoggedEvents logged = LogPositionChanges(WriteSignalRecord(kTagToday, current),
                                                 WriteSignalRecord(kTagToday, previous), kTen, log);
  ASSERT_EQ(logged.events.size(), 2u);
  EXPECT_EQ(logged.events[0].kind, EventKind::kNewEntry);
  EXPECT_EQ(logged.events[0].code, "A032820");
  EXPECT_EQ(logged.events[0].name, "우리기술");
  EXPECT_EQ(logged.events[0].price, 3100);
  EXPECT_DOUBLE_EQ(logged.events[0].rate, 4.31);
  EXPECT_EQ(logged.events[0].time, kTen);
  EXPECT_EQ(logged.events[1].kind, EventKind::kFullExit);
  EXPECT_EQ(logged.events[1].price, 72000);
  EXPECT_EQ(logged.lines.size(), logged.events.size());
}

}  // namespace
}  // namespace pex
