/*
 * Checks the alert text built from a batch of position events and the quiet period that holds back
 * repeat alerts. AlertSummary counts events by kind in a fixed kind order and then names stocks.
 * Stocks are named once each, in event order, up to three, with " …" when more follow. AlertTab
 * picks the list tab for the batch. AlertQuietPeriod::Filter takes a batch and the current time
 * and passes only the events of stocks not alerted within the set seconds. Its state is the last
 * alert time of each stock.
 */
#include <gtest/gtest.h>

#include "model/alerts/alert_summary.h"
#include "model/alerts/quiet_period.h"

namespace pex {
namespace {

// Builds an event with only the fields the summary and the quiet period read; the tab defaults to
// 0.
PositionEvent Event(EventKind kind, const std::string& code, const std::string& name, int tab = 0) {
  PositionEvent event;
  event.kind = kind;
  event.code = code;
  event.name = name;
  event.list_tab = tab;
  return event;
}

TEST(AlertSummaryTest, CountsByKindAndNamesEachStockOnce) {
  using K = EventKind;
  struct Case {
    std::vector<PositionEvent> events;
    std::string summary;
  };
  // In the third case four stocks appear, so only the first three are named and " …" stands for
  // the fourth.
  const Case cases[] = {
      {{}, ""},
      {{Event(K::kNewEntry, "A032820", "우리기술")}, "신규진입 1: 우리기술"},
      {{Event(K::kNewEntry, "A032820", "우리기술"), Event(K::kNewEntry, "A454910", "두산로보틱스"),
        Event(K::kFullExit, "A005930", "삼성전자"), Event(K::kNewEntry, "A000660", "SK하이닉스")},
       "신규진입 3 · 청산 1: 우리기술, 두산로보틱스, 삼성전자 …"},
      // Both exits are "청산"; the kinds keep their fixed order whatever the events' order.
      {{Event(K::kPartialExit, "A1", "가"), Event(K::kAdditionalEntry, "A2", "나"),
        Event(K::kFullExit, "A3", "다"), Event(K::kClosingEntry, "A4", "라")},
       "종가진입 1 · 추가진입 1 · 청산 2: 가, 나, 다 …"},
      // One stock twice (a partial exit with an additional entry) is named once.
      {{Event(K::kAdditionalEntry, "A1", "삼아알미늄"), Event(K::kPartialExit, "A1", "삼아알미늄")},
       "추가진입 1 · 청산 1: 삼아알미늄"},
      // A comma in a name is kept as it is.
      {{Event(K::kNewEntry, "A1", "가,나")}, "신규진입 1: 가,나"},
  };
  for (const Case& c : cases) EXPECT_EQ(AlertSummary(c.events), c.summary);
}

TEST(AlertSummaryTest, TheTabIsThatOfTheFirstListedEvent) {
  EXPECT_EQ(AlertTab({}), 0);
  EXPECT_EQ(AlertTab({Event(EventKind::kFullExit, "A1", "가", 1)}), 1);
  // The first event has no code and tab -1 and is passed over, so the second event's tab 1 is the
  // answer; an empty batch gives 0.
  EXPECT_EQ(AlertTab({Event(EventKind::kNewEntry, "", "가", -1),
                      Event(EventKind::kNewEntry, "A2", "나", 1)}),
            1);
}

class QuietPeriodTest : public ::testing::Test {
 protected:
  // Runs one batch through the filter at the clock's current time and keeps the names, so tests
  // can see which events alerted.
  std::vector<std::string> Alerted(const std::vector<PositionEvent>& events) {
    std::vector<std::string> names;
    for (const PositionEvent& e : quiet_.Filter(events, clock_.Now())) names.push_back(e.name);
    return names;
  }

  ManualClock clock_{46000.5};
  // The quiet period is shared by every call within a test, so earlier batches set the times that
  // later batches are checked against.
  AlertQuietPeriod quiet_;
};

// With no period set, the same event alerts on every batch.
TEST_F(QuietPeriodTest, OffByDefault) {
  const auto event = Event(EventKind::kNewEntry, "A1", "가");
  EXPECT_EQ(Alerted({event}).size(), 1u);
  EXPECT_EQ(Alerted({event}).size(), 1u);
}

// Trace: a alerts at 0 s; at 59 s it is quiet while the new b alerts; at 60 s the limit is
// inclusive, so a alerts again; at 90 s only 30 s have passed since that alert.
TEST_F(QuietPeriodTest, TheSameStockIsQuietUntilThePeriodHasPassed) {
  quiet_.SetSeconds(60);
  const auto a = Event(EventKind::kNewEntry, "A1", "가");
  const auto b = Event(EventKind::kNewEntry, "A2", "나");
  EXPECT_EQ(Alerted({a}), std::vector<std::string>{"가"});
  clock_.AdvanceSeconds(59);
  EXPECT_EQ(Alerted({a, b}), std::vector<std::string>{"나"}) << "a is quiet, b is new";
  clock_.AdvanceSeconds(1);
  EXPECT_EQ(Alerted({a}), std::vector<std::string>{"가"}) << "exactly 60 s after its alert";
  clock_.AdvanceSeconds(30);
  EXPECT_TRUE(Alerted({a}).empty()) << "the period started again at the last alert";
}

// Both events of one stock in the first batch alert, so quietness is decided against earlier
// batches only. The exit held back at 40 s does not reset the time, so at 60 s it alerts.
TEST_F(QuietPeriodTest, EventsOfOneStockInOneBatchAllAlertAndQuietEventsDoNotRestartIt) {
  quiet_.SetSeconds(60);
  const auto entry = Event(EventKind::kAdditionalEntry, "A1", "가");
  const auto exit = Event(EventKind::kPartialExit, "A1", "가");
  EXPECT_EQ(Alerted({entry, exit}).size(), 2u);
  clock_.AdvanceSeconds(40);
  EXPECT_TRUE(Alerted({exit}).empty());
  clock_.AdvanceSeconds(20);  // 60 s after the alert, 20 s after the quiet event
  EXPECT_EQ(Alerted({exit}).size(), 1u);
}

// With an empty code the name is the key, so 가 and 나 are kept apart and the second 가 is held back.
TEST_F(QuietPeriodTest, HistoryEventsWithoutACodeAreKeptApartByName) {
  quiet_.SetSeconds(60);
  EXPECT_EQ(Alerted({Event(EventKind::kNewEntry, "", "가")}).size(), 1u);
  EXPECT_EQ(Alerted({Event(EventKind::kNewEntry, "", "나")}).size(), 1u);
  EXPECT_TRUE(Alerted({Event(EventKind::kNewEntry, "", "가")}).empty());
}

}  // namespace
}  // namespace pex
