/*
 * Tests how MarketState::Apply handles raw record bytes and how MarketListPresenter draws the
 * stored lists. Apply classifies each record, stores signal lists in a per-type table, and for the
 * today and holdings lists compares the new copy with the previous one to produce event lines and
 * positions_changed. History records are logged without being stored, and unknown records are
 * dropped. The presenter test feeds each stored table to TableChanged and checks that the grid
 * shows the list of the tab on show, drawn at a featured beat or at once on a tab change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp949.h"
#include "model/display/market_list_presenter.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_state.h"
#include "model/market/signal_grid.h"

namespace pex {
namespace {

using T = MarketTable;

// A row with fixed price 1000 whose average and entry price are the same value; 0 stands for a
// flat position.
SignalRow Row(const char* code, const char* name, std::int32_t average_price) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.price = 1000;
  row.average_price = average_price;
  row.entry_price = average_price;
  return row;
}

std::vector<std::uint8_t> Bytes(const MarketRecord& record) {
  return {record.bytes().begin(), record.bytes().end()};
}

MarketUpdate Apply(MarketState& state, const MarketRecord& record) {
  // Every record is applied at the same fixed time, 45000.5.
  return state.Apply(Bytes(record), 45000.5);
}

bool Contains(const std::deque<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(MarketStateTest, EntriesAndExitsComeFromThePairThatTookTheRecord) {
  MarketState state;
  const std::vector<SignalRow> flat = {Row("A005930", "삼성전자", 0)};
  const std::vector<SignalRow> entered = {Row("A005930", "삼성전자", 70000)};

  // The first list meets an empty previous copy: nothing to compare yet.
  MarketUpdate update = Apply(state, WriteSignalRecord(kTagToday, flat));
  EXPECT_EQ(update.stored, T::kToday);
  EXPECT_TRUE(update.events.lines.empty());
  EXPECT_FALSE(update.positions_changed());

  // Going from average price 0 to 70000 produces one entry line and an event that points at the
  // today tab.
  update = Apply(state, WriteSignalRecord(kTagToday, entered));
  ASSERT_EQ(update.events.lines.size(), 1u);
  EXPECT_TRUE(Contains(update.events.lines, "추가진입 : 삼성전자")) << update.events.lines[0];
  EXPECT_TRUE(update.positions_changed());
  ASSERT_EQ(update.events.events.size(), 1u);
  EXPECT_EQ(update.events.events[0].list_tab, kTodayTab);

  // A holdings list is compared with the holdings pair, not with today's.
  update = Apply(state, WriteSignalRecord(kTagHoldings, entered));
  // The first holdings list meets an empty holdings copy, and the repeat is identical, so neither
  // logs anything.
  EXPECT_TRUE(update.events.lines.empty());
  update = Apply(state, WriteSignalRecord(kTagHoldings, entered));
  EXPECT_TRUE(update.events.lines.empty());
  update = Apply(state, WriteSignalRecord(kTagHoldings, flat));
  ASSERT_EQ(update.events.events.size(), 1u);
  EXPECT_EQ(update.events.events[0].list_tab, kHoldingsTab) << "a click opens the holdings";

  // Lists that are not position lists log nothing.
  for (std::string_view tag : {kTagFeatured, kTagNewHigh, kTagThemeStocks}) {
    update = Apply(state, WriteSignalRecord(tag, flat));
    EXPECT_TRUE(update.events.lines.empty()) << tag;
    EXPECT_TRUE(update.stored.has_value()) << tag;
  }
  // The event log keeps lines across calls: the today entry and the holdings exit make two.
  EXPECT_EQ(state.event_log().lines().size(), 2u);
}

TEST(MarketStateTest, HistoryIsLoggedButIsNoPositionChangeAndUnknownRecordsAreDropped) {
  MarketState state;
  HistoryRow row;
  row.name = Utf8ToCp949("우리기술");
  row.signal_code = -2;
  row.price = 2500;
  row.time = 45000.5;
  const std::vector<HistoryRow> rows = {row};
  MarketUpdate update = Apply(state, WriteHistoryRecord(rows));
  // A history record is classified but not stored in any table.
  EXPECT_EQ(update.type, MarketRecordType::kHistory);
  EXPECT_FALSE(update.stored.has_value());
  ASSERT_EQ(update.events.lines.size(), 1u);
  EXPECT_TRUE(Contains(update.events.lines, "전체청산 : 우리기술"));
  EXPECT_FALSE(update.positions_changed());

  const std::vector<SignalRow> one = {Row("A000660", "하이닉스", 1)};
  // An unknown tag is dropped before any table sees it, so today's current copy stays a default
  // record.
  update = Apply(state, WriteSignalRecord("PEXJUNK!", one));
  EXPECT_TRUE(update.dropped());
  EXPECT_TRUE(update.events.lines.empty());
  EXPECT_EQ(state.tables().Get(T::kToday).current, MarketRecord{});
}

// The presenter draws the list of the tab on show from that tab's own table.
class MarketListPresenterTest : public ::testing::Test {
 protected:
  // The grid gets one row more than the data rows, for the header row; FirstCode reads row 1, the
  // first data row.
  MarketListPresenterTest() : presenter_(state_.tables(), stock_grid_, theme_grid_, slots_) {
    stock_grid_.SetColCount(kSignalGridColumns);
    stock_grid_.SetRowCount(kSignalGridDataRows + 1);
  }

  void Send(std::string_view tag, const char* code) {
    const std::vector<SignalRow> rows = {Row(code, "종목", 0)};
    const MarketUpdate update = state_.Apply(Bytes(WriteSignalRecord(tag, rows)), 45000.0);
    // Only records that were stored reach the presenter; rebuilt_ keeps whether that call redrew
    // the grid.
    if (update.stored) rebuilt_ = presenter_.TableChanged(*update.stored, tab_, 45000.0);
  }
  std::string FirstCode() const { return stock_grid_.Cell(kSignalGridCodeColumn, 1); }

  MarketState state_;
  GridModel stock_grid_;
  GridModel theme_grid_;
  FlashSlots slots_;
  MarketListPresenter presenter_;
  int tab_ = 0;
  bool rebuilt_ = false;
};

TEST_F(MarketListPresenterTest, TheFeaturedBeatDrawsTheListOfTheTabOnShow) {
  Send(kTagToday, "A005930");
  // A today list stored while tab 0 is on show is not drawn until a featured record arrives.
  EXPECT_FALSE(rebuilt_);  // drawn at the next beat
  Send(kTagNewHigh, "A000660");
  Send(kTagFeatured, "A035720");
  EXPECT_TRUE(rebuilt_);
  const std::string today_code = FirstCode();
  EXPECT_NE(today_code.find("005930"), std::string::npos) << today_code;

  tab_ = 2;
  // Changing tab draws that tab's stored list at once, here the new-high list.
  presenter_.ShowTab(tab_, 45000.0);
  EXPECT_NE(FirstCode().find("000660"), std::string::npos) << FirstCode();
  Send(kTagFeatured, "A035720");
  // A featured beat on tab 2 redraws the tab on show, so the new-high code stays.
  EXPECT_NE(FirstCode().find("000660"), std::string::npos) << FirstCode();

  // Theme stocks are drawn only on their own tab.
  Send(kTagThemeStocks, "A011200");
  // A theme-stocks list that arrives while tab 0 is on show is not drawn.
  EXPECT_FALSE(rebuilt_);
  tab_ = 4;
  Send(kTagThemeStocks, "A011200");
  // On tab 4 a theme-stocks list is drawn as soon as it arrives, without waiting for a featured
  // beat.
  EXPECT_TRUE(rebuilt_);
  EXPECT_NE(FirstCode().find("011200"), std::string::npos) << FirstCode();
}

}  // namespace
}  // namespace pex
