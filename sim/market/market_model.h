#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "model/market/market_record.h"
#include "model/market/market_rows.h"
#include "sim/market/price_walk.h"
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

// The kinds of signal the service gives on a position.
enum class SignalKind {
  kNewEntry,         // a new position during the session
  kClosingEntry,     // a new position at the closing price
  kAdditionalEntry,  // more of a position held, at a lower price
  kPartialExit,      // half of a position sold at a gain
  kFullExit,         // the rest of a position sold
};

// The signal code the history record carries for `kind` on a position kept
// in `list`: 1 new, 2 at the close, 3 (4 on a holding) additional entry,
// -1 (-3) partial exit, -2 (-4) full exit.
std::int32_t SignalWireCode(SignalKind kind, PositionList list);

// One entry or exit, as the history record carries it.
struct MarketEvent {
  int stock = 0;  // index into the stock table
  SignalKind kind = SignalKind::kNewEntry;
  std::int32_t price = 0;
  DateTime time = 0;
  PositionList list = PositionList::kToday;
};

// What the market shows of one stock at the current second: its quote, the
// day's range and trading, and the figures a stock screen reads. The model
// keeps one per stock and every feed reads it, so that all of them quote the
// same prices.
struct StockQuote {
  std::string code;  // "A005930"
  std::string name;  // CP949
  std::int32_t price = 0;
  std::int32_t previous_close = 0;
  std::int32_t open = 0;  // today's opening price
  std::int32_t high = 0;  // today's range so far
  std::int32_t low = 0;
  std::int32_t year_high = 0;
  double trading_value = 0;  // millions of won, today
  double recent_pace = 1;    // trading pace of the last few minutes against a typical day's
  double fast_average = 0;   // moving averages of the price, about 5, 20 and 60 minutes
  double slow_average = 0;
  double trend_average = 0;
  int cross_second = -1;     // second of day of today's latest golden cross, -1 none
  double shares = 0;         // listed shares, for the market capitalisation
  double earnings = 0;       // per share, won: the price over it is the PER
};

// Percent from the previous close to the price.
double ChangeRate(const StockQuote& quote);
// The day's trading value as the feeds send it, in whole millions of won.
std::int32_t TradingValueMillions(const StockQuote& quote);

// A simulated day on the Korean exchange: prices, themes, new highs,
// featured stocks and the service's positions, entered and exited through
// the day. Trading runs 09:00-15:30 on weekdays; at the close the day's open
// positions become the next day's holdings and the clock moves on to the
// next trading day's opening. Everything follows from the seed.
//
// This is the simulator's one market: the market feed's lists and the
// strategy feed's results are both built from its stock quotes.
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
  // Stock `stock` as it stands now (0 <= stock < stock_count()).
  const StockQuote& quote(int stock) const { return stocks_[static_cast<std::size_t>(stock)].quote; }
  // The code as sent ("A" and six digits) and the CP949 name of a stock.
  const std::string& code(int stock) const { return quote(stock).code; }
  const std::string& name(int stock) const { return quote(stock).name; }
  // The second of the day the clock stands at.
  int second_of_day() const { return second_; }
  int trading_days() const { return trading_days_; }

 private:
  struct Stock {
    explicit Stock(const PriceWalk& price_walk) : walk(price_walk) {}

    StockQuote quote;
    PriceWalk walk;
    int daily_value = 0;  // typical day's trading value, millions of won
    double activity = 1;  // trading pace against the typical one; bursts decay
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
    std::optional<SignalKind> last_signal;  // none: held since an earlier day without a signal
    int last_signal_day = 0;
    int last_signal_second = 0;
  };

  void OpenDay();
  void CloseDay();
  void Tick();
  void MovePrices();
  // `s` trades at `price`: the day's range and the year's high follow.
  void Trade(Stock& s, std::int32_t price);
  void TradePositions();
  void EnterNew(int stock, SignalKind kind);
  void Record(const Position& p, SignalKind kind);
  Position* Find(int stock);
  const Position* Find(int stock) const;
  // The position in `stock` while it is held; null otherwise.
  const Position* HeldPosition(int stock) const;
  bool InSession() const;
  // The second of the day, held at the close while a late day end keeps the
  // day open: fresh signals and new highs stay fresh until the next opening.
  int TradingSecond() const;

  SignalRow RowOf(const Stock& s, const Position* p) const;
  DateTime At(int day, int second) const;
  std::int32_t DateDigits(int day) const;  // YYMMDD
  std::string SignalLabel(const Position& p) const;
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
