#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "model/market/market_record.h"
#include "model/market/market_rows.h"
#include "sim/market/sim_random.h"

namespace pex::sim {

struct MarketModelOptions {
  std::uint64_t seed = 1;
  // The model's clock at construction. The model opens that trading day at
  // 09:00 and runs forward to this moment, so a start in the afternoon finds
  // the morning's trades in place. A weekend moves to the next Monday.
  DateTime start = 0;
  // Second of the day at which the day is over and the clock moves on to the
  // next trading day's opening. Trading stops at 15:30 whatever this says;
  // a later end keeps the day, quiet, until then. 0 (or anything before
  // 15:30): the day ends at 15:30.
  int day_end = 0;
};

// The second of the day of `t` (0 to 86399).
int SecondOfDay(DateTime t);

// `second` (a second of the day) on the trading day of `now`: that day when
// it is a weekday, otherwise the next Monday.
DateTime TradingDayAt(DateTime now, int second);

// Where a live market started at the local time `now` begins: `now` itself
// during trading hours (09:00-15:30 on a weekday); otherwise 11:00 of the
// trading day under way or the next one, so that a morning of trades is
// there to see.
DateTime MarketStartFor(DateTime now);

// Which list a position is kept in.
enum class PositionList { kToday, kHoldings };

// One entry or exit, as the history record carries it.
struct MarketEvent {
  int stock = 0;             // index into the stock table
  std::int32_t signal_code = 0;  // 1 new, 2 at the close, 3/4 additional; -1/-3 partial, -2/-4 full exit
  std::int32_t price = 0;
  DateTime time = 0;
  PositionList list = PositionList::kToday;
};

// A simulated day on the Korean exchange: prices, themes, new highs,
// featured stocks and the service's positions, entered and exited through
// the day. Trading runs 09:00-15:30 on weekdays; at the close the day's open
// positions become the next day's holdings and the clock moves on to the
// next trading day's opening. Everything follows from the seed.
class MarketModel {
 public:
  explicit MarketModel(const MarketModelOptions& options);

  DateTime Now() const;
  // Moves the market on by `seconds` of its own time, one second at a time.
  void Advance(int seconds);

  // The records the feed pushes, built from the current state.
  MarketRecord TodayRecord() const;     // "PEXTODAY", in order of entry
  MarketRecord HoldingsRecord() const;  // "PEXHOLD_", in order of the first entry
  MarketRecord NewHighRecord() const;   // "PEXTOPPR", latest new high first
  MarketRecord FeaturedRecord() const;  // "PEXSPECI", by change rate
  MarketRecord ThemeRecord() const;     // "PEXTHEMA", ranked by change rate
  MarketRecord HistoryRecord() const;   // "PEXHIST_", the day's last 60 events, oldest first
  // "PEXTLIST" with the stocks of theme `code`; no rows for an unknown code.
  MarketRecord ThemeStocksRecord(std::string_view code) const;

  // The day's events so far, oldest first.
  const std::vector<MarketEvent>& events() const { return events_; }
  int stock_count() const { return static_cast<int>(stocks_.size()); }
  // The code as sent ("A" and six digits) and the CP949 name of a stock.
  const std::string& code(int stock) const { return stocks_[stock].code; }
  const std::string& name(int stock) const { return stocks_[stock].name; }
  int trading_days() const { return trading_days_; }

 private:
  struct Stock {
    std::string code;  // "A005930"
    std::string name;  // CP949
    double value = 0;  // fair price behind the quoted one
    std::int32_t price = 0;
    std::int32_t previous_close = 0;
    std::int32_t year_high = 0;
    double trading_value = 0;  // millions of won, today
    int daily_value = 0;
    double volatility = 0;
    double drift = 0;  // per second, today
    std::vector<int> themes;
    int new_high_second = -1;  // second of day of the latest new high today, -1 none
    std::string news;          // today's featured label, CP949; empty for none
  };
  struct Theme {
    std::string code;
    std::string name;  // CP949
    std::vector<int> members;
  };
  struct Position {
    int stock = 0;
    PositionList list = PositionList::kToday;
    int first_entry_day = 0;      // day number of the first entry
    int first_entry_second = 0;   // second of day of the first entry
    double units = 0;
    std::int32_t average_price = 0;  // 0 once fully exited
    std::int32_t last_average = 0;   // the average held before the full exit
    std::int32_t entry_price = 0;    // price of the latest entry
    std::int32_t partial_exit_price = 0;  // latest partial exit, or the final exit
    int additions = 0;
    int partial_exits = 0;
    int held_seconds = 0;         // trading seconds held so far
    int exit_after = 0;           // trading seconds held before a time-out exit is considered
    std::int32_t last_signal = 0;
    int last_signal_day = 0;
    int last_signal_second = 0;
  };

  void OpenDay();
  void CloseDay();
  void Tick();
  void MovePrices();
  void TradePositions();
  void EnterNew(int stock, std::int32_t signal_code);
  void Record(const Position& p, std::int32_t signal_code);
  Position* Find(int stock);
  const Position* Find(int stock) const;
  // The position in `stock` while it is held; null otherwise.
  const Position* HeldPosition(int stock) const;
  bool InSession() const;

  SignalRow RowOf(const Stock& s, const Position* p) const;
  DateTime At(int day, int second) const;
  std::int32_t DateDigits(int day) const;  // YYMMDD
  std::string SignalLabel(const Position& p) const;
  double ChangeRate(const Stock& s) const;
  double ThemeRate(const Theme& t) const;

  SimRandom random_;
  std::vector<Stock> stocks_;
  std::vector<Theme> themes_;
  std::vector<Position> positions_;  // in order of entry
  std::vector<MarketEvent> events_;
  int day_end_ = 0;  // second of the day at which the day is over
  int day_ = 0;      // days since 1899-12-30
  int second_ = 0;   // second of the day
  int trading_days_ = 0;
  int new_entries_today_ = 0;
};

}  // namespace pex::sim
