/*
 * Simulates a seeded trading day and turns its state into the feed's records. The constructor
 * builds the stock and theme tables, carries a few positions over from earlier days, opens the
 * start day and runs the clock forward to the requested second. Advance drives everything one
 * second at a time: Tick moves prices and trades positions only inside the session, and CloseDay
 * turns open positions into holdings and opens the next trading day. The record builders only read
 * this state, so they may be called between any two Advance calls. The model's draws come from
 * random_ in a fixed order, so changing the number or order of draws changes every later figure
 * for the same seed.
 */
#include "sim/market/market_model.h"

#include "sim/common/exchange_calendar.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "core/cp949.h"
#include "model/market/market_record_writer.h"
#include "sim/market/stock_universe.h"

namespace pex::sim {
namespace {

// kOpen and kClose bound the session; the clock still runs past kClose up to day_end_, but prices
// and positions only move between them.
constexpr int kOpen = kSessionOpen;
constexpr int kClose = kSessionClose;
// 15:19:00, second 55140: session entries stop before it, and the two closing entries are made in
// exactly this second.
constexpr int kClosingEntry = 15 * 3600 + 19 * 60;  // entries at the closing price
constexpr int kSecondsPerDay = 86400;

constexpr double kBurstChance = 1.0 / 20000;  // per stock and second: a burst of trading begins
constexpr int kBurstFadeSeconds = 600;
constexpr int kPaceSeconds = 300;   // the recent pace averages about five minutes
constexpr int kFastSeconds = 300;   // moving averages of about 5, 20 and 60 minutes
constexpr int kSlowSeconds = 1200;
constexpr int kTrendSeconds = 3600;
constexpr int kMaxNewEntriesPerDay = 30;
// Checked before any new entry is tried; positions fully exited today still count until CloseDay
// erases them.
constexpr std::size_t kMaxPositions = 50;  // today's and earlier positions together
constexpr double kNewEntryChance = 1.0 / 700;  // about one new entry every twelve minutes
constexpr int kCooldownSeconds = 60;      // at most one event per position a minute
constexpr int kFreshSeconds = 600;        // a signal younger than this is marked with "*"
constexpr int kFreshNewHighSeconds = 300;
constexpr std::size_t kMaxFeatured = 30;

const char* const kNewsLabels[] = {"실적호전", "수주공시", "자사주매입", "신제품", "무상증자",
                                   "기관매수", "외인매수"};

// Steps back over weekends only; the constructor uses it to date carried positions 1 to 8 trading
// days before the start.
int PreviousTradingDay(int day) {
  do --day;
  while (IsWeekend(day));
  return day;
}

// No signal yet, as for positions carried from earlier days, gives the holding label; the final
// return covers a value outside the enum.
std::string Label(std::optional<SignalKind> kind) {
  if (!kind) return "보유중";
  switch (*kind) {
    case SignalKind::kNewEntry: return "신규진입";
    case SignalKind::kClosingEntry: return "종가진입";
    case SignalKind::kAdditionalEntry: return "추가진입";
    case SignalKind::kPartialExit: return "부분청산";
    case SignalKind::kFullExit: return "전체청산";
  }
  return "보유중";
}

// 11:00, the start MarketStartFor uses outside trading hours, which leaves two hours of the
// morning's trades in place.
constexpr int kDemoStart = 11 * 3600;

}  // namespace

// Both lists share the entry codes, but additional entries and exits differ: an additional entry
// on a holding gives 4, a full exit from today's list gives -2.
std::int32_t SignalWireCode(SignalKind kind, PositionList list) {
  const bool today = list == PositionList::kToday;
  switch (kind) {
    case SignalKind::kNewEntry: return 1;
    case SignalKind::kClosingEntry: return 2;
    case SignalKind::kAdditionalEntry: return today ? 3 : 4;
    case SignalKind::kPartialExit: return today ? -1 : -3;
    case SignalKind::kFullExit: return today ? -2 : -4;
  }
  return 0;
}

// A percentage, not a fraction: previous close 10,000 and price 10,500 give 5.0; a missing
// previous close gives 0 instead of dividing by zero.
double ChangeRate(const StockQuote& quote) {
  if (quote.previous_close <= 0) return 0;
  return (quote.price - quote.previous_close) * 100.0 / quote.previous_close;
}

// Clamps to the int32 range and then truncates, so 1234.9 millions goes out as 1234 and a negative
// value as 0.
std::int32_t TradingValueMillions(const StockQuote& quote) {
  return static_cast<std::int32_t>(std::clamp(quote.trading_value, 0.0, 2147483647.0));
}

// Rounds to the nearest second: t = 45000.5 gives 43200 (12:00); the clamp catches a fraction that
// rounds up to 86400, and a non-finite time gives 0.
int SecondOfDay(DateTime t) {
  if (!std::isfinite(t)) return 0;
  const double day = std::floor(t);
  return std::clamp(static_cast<int>(std::llround((t - day) * kSecondsPerDay)), 0, kSecondsPerDay - 1);
}

// Unlike MarketStartFor, keeps a weekday whatever the hour; only a weekend day moves forward, and
// `second` is clamped into the day.
DateTime TradingDayAt(DateTime now, int second) {
  int day = std::isfinite(now) ? static_cast<int>(std::floor(now)) : 0;
  if (IsWeekend(day)) day = NextTradingDay(day);
  return day + static_cast<double>(std::clamp(second, 0, kSecondsPerDay - 1)) / kSecondsPerDay;
}

// A non-finite `now` comes back unchanged. A weekday before the opening keeps its own day at
// 11:00; a weekend, or a weekday at or after the close, moves to the next trading day at 11:00.
DateTime MarketStartFor(DateTime now) {
  if (!std::isfinite(now)) return now;
  int day = static_cast<int>(std::floor(now));
  const double second = (now - day) * kSecondsPerDay;
  if (!IsWeekend(day) && second >= kOpen && second < kClose) return now;
  if (IsWeekend(day) || second >= kClose) day = NextTradingDay(day);
  return day + static_cast<double>(kDemoStart) / kSecondsPerDay;
}

// day_end_ is raised to at least kClose, so a zero or early day_end still lets the whole session
// run.
MarketModel::MarketModel(const MarketModelOptions& options)
    : random_(options.seed), day_end_(std::max(options.day_end, kClose)) {
  // Maps the six-digit table codes to stock indices so theme member lists can be resolved; a
  // member code missing from the table is skipped.
  std::unordered_map<std::string, int> by_code;
  for (const StockInfo& info : Stocks()) {
    Stock s(PriceWalk(info.price, info.volatility));
    StockQuote& q = s.quote;
    q.code = std::string("A") + info.code;
    q.name = Utf8ToCp949(info.name);
    q.previous_close = info.price;
    q.price = info.price;
    q.year_high = RoundToTick(info.price * random_.Uniform(1.01, 1.20));
    // Market capitalisation of some tens to some hundreds of days' trading,
    // and a price-earnings ratio of 4 to 40 at the start.
    q.shares = info.daily_value * 1e6 * random_.Uniform(40, 400) / info.price;
    q.earnings = info.price / random_.Uniform(4.0, 40.0);
    // The three averages start spread by 1, 1.5 and 2 percent around the price, so fast and slow
    // need not agree at the first second.
    q.fast_average = info.price * (1 + 0.01 * random_.Normal());
    q.slow_average = info.price * (1 + 0.015 * random_.Normal());
    q.trend_average = info.price * (1 + 0.02 * random_.Normal());
    s.daily_value = info.daily_value;
    by_code[info.code] = static_cast<int>(stocks_.size());
    stocks_.push_back(std::move(s));
  }
  for (const ThemeInfo& info : Themes()) {
    Theme t;
    t.code = info.code;
    t.name = Utf8ToCp949(info.name);
    std::istringstream members(info.members);
    // A stock may belong to several themes; its themes list keeps their indices for the shared
    // daily mood in OpenDay.
    for (std::string code; members >> code;) {
      const auto it = by_code.find(code);
      if (it == by_code.end()) continue;
      t.members.push_back(it->second);
      stocks_[it->second].themes.push_back(static_cast<int>(themes_.size()));
    }
    themes_.push_back(std::move(t));
  }

  // Where the clock starts: a trading day, no earlier than its opening.
  double whole_day = std::floor(std::isfinite(options.start) ? options.start : 0.0);
  // A start of 45000.6 gives 51840 (14:24); a fraction that rounds to 86400 moves to the next day
  // at second 0, and a non-finite start is day 0, second 0.
  int start_second = static_cast<int>(std::llround((options.start - whole_day) * kSecondsPerDay));
  if (!std::isfinite(options.start)) start_second = 0;
  if (start_second >= kSecondsPerDay) {
    whole_day += 1;
    start_second -= kSecondsPerDay;
  }
  day_ = static_cast<int>(whole_day);
  // A weekend start drops its time of day and begins at the next trading day's opening.
  if (IsWeekend(day_)) {
    day_ = NextTradingDay(day_);
    start_second = kOpen;
  }
  // The day is always opened at kOpen and replayed forward rather than jumping to the start
  // second, so the morning's prices and events exist.
  second_ = kOpen;

  // Positions carried over from earlier days.
  for (int k = 0; k < 8; ++k) {
    const int stock = random_.Int(0, stock_count() - 1);
    if (Find(stock)) continue;
    Position p;
    p.stock = stock;
    p.list = PositionList::kHoldings;
    p.first_entry_day = day_;
    for (int back = random_.Int(1, 8); back > 0; --back) p.first_entry_day = PreviousTradingDay(p.first_entry_day);
    // Between ten minutes after the opening and 15:19; holdings only show the entry's date.
    p.first_entry_second = random_.Int(kOpen + 600, kClosingEntry);
    p.units = 2;
    // Made before OpenDay, so the average is spread around the table's price, which is also the
    // previous close.
    p.average_price = RoundToTick(stocks_[stock].quote.price * (1.0 + 0.04 * random_.Normal()));
    p.entry_price = p.average_price;
    // About 30% already took a 3-8% partial exit, leaving one of the two units.
    if (random_.Chance(0.3)) {
      p.partial_exit_price = RoundToTick(p.average_price * random_.Uniform(1.03, 1.08));
      p.partial_exits = 1;
      p.units = 1;
    }
    p.exit_after = random_.Int(1800, 3 * kSessionSeconds);
    p.last_signal_day = p.first_entry_day;
    positions_.push_back(p);
  }

  // OpenDay sets the opening prices and counts the first trading day; it must run after the
  // carried positions exist and before Advance.
  OpenDay();
  // Runs from the opening to the start second, clamped to kOpen..day_end_: a 13:00 start advances
  // 14,400 seconds, a start before the opening none, and a start at or after day_end_ runs the
  // whole day, after which CloseDay leaves the clock at the next trading day's opening.
  Advance(std::min(std::max(start_second, kOpen), day_end_) - kOpen);
}

DateTime MarketModel::At(int day, int second) const {
  return static_cast<double>(day) + static_cast<double>(second) / kSecondsPerDay;
}

DateTime MarketModel::Now() const { return At(day_, second_); }

// YYMMDD packed into an integer, so a leading zero of the year is lost rather than shown.
std::int32_t MarketModel::DateDigits(int day) const {
  const CivilTime c = DecodeDateTime(day);
  return (c.year % 100) * 10000 + c.month * 100 + c.day;
}

bool MarketModel::InSession() const { return second_ >= kOpen && second_ < kClose; }

int MarketModel::TradingSecond() const { return std::min(second_, kClose); }

void MarketModel::Advance(int seconds) {
  for (int i = 0; i < seconds; ++i) Tick();
}

// The increment comes after the trading, so each second is traded at its own value, and CloseDay
// runs as soon as the clock reaches day_end_; seconds from kClose to day_end_ only move the clock.
void MarketModel::Tick() {
  if (InSession()) {
    MovePrices();
    TradePositions();
  }
  ++second_;
  if (second_ >= day_end_) CloseDay();
}

// Clears the day's events, so HistoryRecord only ever covers the current day.
void MarketModel::OpenDay() {
  ++trading_days_;
  events_.clear();
  new_entries_today_ = 0;
  // Each theme has a mood for the day, which its stocks share.
  std::vector<double> mood(themes_.size());
  // One draw per theme: a stock in several themes takes the mean of their moods, and a stock in
  // none gets no mood.
  for (double& m : mood) m = 0.012 * random_.Normal();
  for (Stock& s : stocks_) {
    StockQuote& q = s.quote;
    double theme_mood = 0;
    for (int t : s.themes) theme_mood += mood[static_cast<std::size_t>(t)];
    if (!s.themes.empty()) theme_mood /= static_cast<double>(s.themes.size());
    const double volatility = s.walk.volatility();
    const double drift = 0.5 * volatility * random_.Normal() + theme_mood;
    // The opening price gaps a little from the previous close.
    q.price = s.walk.OpenDay(q.previous_close, 0.4 * volatility * random_.Normal(), drift);
    q.open = q.high = q.low = q.price;
    q.trading_value = 0;
    q.recent_pace = 1;
    q.cross_second = -1;
    s.activity = 1;
    s.new_high_second = -1;
    s.news.clear();
    // A stock gapping above the year high counts as a new high at the opening second.
    if (q.price > q.year_high) {
      q.year_high = q.price;
      s.new_high_second = second_;
    }
  }
  // Four draws that may hit the same stock twice: the later label wins and that price is leaned
  // twice.
  for (int k = 0; k < 4; ++k) {
    Stock& s = stocks_[static_cast<std::size_t>(random_.Int(0, stock_count() - 1))];
    s.news = Utf8ToCp949(kNewsLabels[random_.Int(0, static_cast<int>(std::size(kNewsLabels)) - 1)]);
    s.walk.Lean(0.03);  // good news lifts the price
  }
}

void MarketModel::CloseDay() {
  // Open positions become holdings; positions closed today are gone.
  std::erase_if(positions_, [](const Position& p) { return p.average_price == 0; });
  for (Position& p : positions_) p.list = PositionList::kHoldings;
  // Today's last price becomes the reference for tomorrow's gap and change rates.
  for (Stock& s : stocks_) s.quote.previous_close = s.quote.price;
  day_ = NextTradingDay(day_);
  second_ = kOpen;
  OpenDay();
}

void MarketModel::MovePrices() {
  for (Stock& s : stocks_) {
    StockQuote& q = s.quote;
    if (random_.Chance(kBurstChance)) {
      // News or a large order: trading picks up and the price leans one way.
      s.activity = random_.Uniform(3.0, 8.0);
      s.walk.Lean(random_.Chance(0.7) ? 0.02 : -0.02);
    } else {
      // Each second activity closes 1/600 of its gap to 1: activity 5 becomes 5 - 4/600, about
      // 4.993.
      s.activity += (1.0 - s.activity) / kBurstFadeSeconds;
    }
    // Step gives no price when the stock does not trade this second; the quote then keeps its
    // price.
    if (const std::optional<std::int32_t> price = s.walk.Step(random_)) Trade(s, *price);

    // Trading heats up with the day's move: a 5% change gives heat 1 + 20 * 5 / 100 = 2, doubling
    // the pace.
    const double heat = 1.0 + 20.0 * std::fabs(ChangeRate(q)) / 100.0;
    const double pace = s.activity * random_.Uniform(0.2, 1.8) * heat;
    // Each second adds a kSessionSeconds-th of daily_value times the pace, so at pace 1 a whole
    // session adds up to the typical day.
    q.trading_value += s.daily_value / static_cast<double>(kSessionSeconds) * pace;
    q.recent_pace += (pace - q.recent_pace) / kPaceSeconds;

    // Taken before the update, so only a crossing in this second, fast rising above slow, records
    // a golden cross.
    const bool fast_was_below = q.fast_average <= q.slow_average;
    q.fast_average += (q.price - q.fast_average) / kFastSeconds;
    q.slow_average += (q.price - q.slow_average) / kSlowSeconds;
    q.trend_average += (q.price - q.trend_average) / kTrendSeconds;
    if (fast_was_below && q.fast_average > q.slow_average) q.cross_second = second_;
  }
}

void MarketModel::Trade(Stock& s, std::int32_t price) {
  StockQuote& q = s.quote;
  q.price = price;
  q.high = std::max(q.high, price);
  q.low = std::min(q.low, price);
  if (price > q.year_high) {
    q.year_high = price;
    s.new_high_second = second_;
  }
}

// Linear search; a stock has at most one position, because new entries are only made on stocks
// Find does not see, exited ones included until the close.
MarketModel::Position* MarketModel::Find(int stock) {
  for (Position& p : positions_) {
    if (p.stock == stock) return &p;
  }
  return nullptr;
}

const MarketModel::Position* MarketModel::Find(int stock) const {
  for (const Position& p : positions_) {
    if (p.stock == stock) return &p;
  }
  return nullptr;
}

// Excludes positions fully exited today, which Find still returns.
const MarketModel::Position* MarketModel::HeldPosition(int stock) const {
  const Position* p = Find(stock);
  return p != nullptr && p->average_price > 0 ? p : nullptr;
}

// The event takes the stock's current price and the list the position is in now.
void MarketModel::Record(const Position& p, SignalKind kind) {
  events_.push_back(MarketEvent{p.stock, kind, stocks_[p.stock].quote.price, Now(), p.list});
}

void MarketModel::EnterNew(int stock, SignalKind kind) {
  Position p;
  p.stock = stock;
  p.list = PositionList::kToday;
  p.first_entry_day = day_;
  p.first_entry_second = second_;
  p.units = 2;
  p.average_price = stocks_[stock].quote.price;
  p.entry_price = p.average_price;
  // Today's entries may time out after 20 minutes to two sessions of trading; carried ones after
  // 30 minutes to three sessions.
  p.exit_after = random_.Int(1200, 2 * kSessionSeconds);
  p.last_signal = kind;
  p.last_signal_day = day_;
  p.last_signal_second = second_;
  positions_.push_back(p);
  ++new_entries_today_;
  Record(p, kind);
}

void MarketModel::TradePositions() {
  for (Position& p : positions_) {
    // Fully exited positions stay until CloseDay but take no further signals.
    if (p.average_price <= 0) continue;
    ++p.held_seconds;
    // At most one signal a minute; the cooldown only applies to a signal from the same day, so
    // carried positions are free at the opening.
    if (p.last_signal_day == day_ && second_ - p.last_signal_second < kCooldownSeconds) continue;
    const std::int32_t price = stocks_[p.stock].quote.price;
    const double r = (price - p.average_price) / static_cast<double>(p.average_price);
    std::optional<SignalKind> signal;
    // The checks run in this order and each draws only when its threshold holds; reordering them
    // changes which signal wins and the seeded run.
    if (r <= -0.03 && p.additions < 2 && random_.Chance(1.0 / 90)) {
      // Additional entry: the average comes down towards the price.
      p.average_price =
          RoundToTick((p.average_price * p.units + price) / static_cast<double>(p.units + 1));
      p.units += 1;
      p.entry_price = price;
      ++p.additions;
      signal = SignalKind::kAdditionalEntry;
    } else if (r >= 0.03 && p.partial_exits == 0 && random_.Chance(1.0 / 60)) {
      // Halves the units: 2 become 1, but 3 after an addition become 1.5, so units can be
      // fractional.
      p.units /= 2;
      p.partial_exit_price = price;
      ++p.partial_exits;
      signal = SignalKind::kPartialExit;
    } else if (((r >= 0.06 || r <= -0.06) && random_.Chance(1.0 / 45)) ||
               (p.held_seconds > p.exit_after && random_.Chance(1.0 / 300))) {
      // Full exit: the final price goes where the partial exits go.
      p.last_average = p.average_price;
      p.average_price = 0;
      p.units = 0;
      p.partial_exit_price = price;
      signal = SignalKind::kFullExit;
    }
    if (signal) {
      p.last_signal = signal;
      p.last_signal_day = day_;
      p.last_signal_second = second_;
      Record(p, *signal);
    }
  }

  // New entries: the strongest of a few stocks that the service does not hold.
  const auto pick_unheld = [&](int tries) {
    int best = -1;
    for (int k = 0; k < tries; ++k) {
      const int stock = random_.Int(0, stock_count() - 1);
      if (Find(stock)) continue;
      if (best < 0 || ChangeRate(quote(stock)) > ChangeRate(quote(best))) best = stock;
    }
    return best;
  };
  if (positions_.size() >= kMaxPositions) return;
  // Session entries stop at 15:19 and at 30 a day; closing entries are not limited by that cap but
  // count towards it.
  if (second_ < kClosingEntry && new_entries_today_ < kMaxNewEntriesPerDay &&
      random_.Chance(kNewEntryChance)) {
    const int stock = pick_unheld(5);
    if (stock >= 0) EnterNew(stock, SignalKind::kNewEntry);
  }
  // TradePositions runs once per trading second, so this matches once per trading day the clock
  // runs through.
  if (second_ == kClosingEntry) {
    for (int k = 0; k < 2; ++k) {
      const int stock = pick_unheld(8);
      if (stock >= 0) EnterNew(stock, SignalKind::kClosingEntry);
    }
  }
}

// A fraction, not a percentage: members at +2% and -1% give 0.005; a theme without members gives
// 0.
double MarketModel::ThemeRate(const Theme& t) const {
  if (t.members.empty()) return 0.0;
  double sum = 0;
  for (int m : t.members) sum += ChangeRate(quote(m));
  return sum / static_cast<double>(t.members.size()) / 100.0;
}

std::string MarketModel::SignalLabel(const Position& p) const {
  // A signal from an earlier day is never fresh; one at 15:25 stays fresh through a late day end,
  // as only 300 seconds count before TradingSecond stops.
  const bool fresh = p.last_signal.has_value() && p.last_signal_day == day_ &&
                     TradingSecond() - p.last_signal_second < kFreshSeconds;
  return Utf8ToCp949((fresh ? "*" : "") + Label(p.last_signal));
}

// Without a position only the quote fields are filled; the rest keep SignalRow's defaults.
SignalRow MarketModel::RowOf(const Stock& s, const Position* p) const {
  const StockQuote& q = s.quote;
  SignalRow row;
  row.code = ShortString::Of(q.code);
  row.name = q.name;
  row.price = q.price;
  row.trading_value = TradingValueMillions(q);
  // Rounded to two decimals: 3.14159 becomes 3.14.
  row.change_rate = std::round(ChangeRate(q) * 100.0) / 100.0;
  if (p == nullptr) return row;
  row.average_price = p->average_price;
  // Today's entries show the time as HHMMSS, so second 37815 gives 103015; holdings show the first
  // entry's date.
  row.entry_time = p->list == PositionList::kToday
                       ? (p->first_entry_second / 3600) * 10000 +
                             (p->first_entry_second / 60 % 60) * 100 + p->first_entry_second % 60
                       : DateDigits(p->first_entry_day);
  row.entry_price = p->entry_price;
  row.partial_exit_price = p->partial_exit_price;
  // After a full exit the return is frozen from the last average to the exit price, 10,000 and
  // 10,600 giving 6.0; while held it follows the live price.
  const std::int32_t basis = p->average_price > 0 ? p->average_price : p->last_average;
  const std::int32_t now = p->average_price > 0 ? q.price : p->partial_exit_price;
  if (basis > 0) row.return_rate = std::round((now - basis) * 10000.0 / basis) / 100.0;
  row.signal_type = SignalLabel(*p);
  return row;
}

// positions_ keeps entry order, so the rows come out in that order, today's exits included until
// the close.
MarketRecord MarketModel::TodayRecord() const {
  std::vector<SignalRow> rows;
  for (const Position& p : positions_) {
    if (p.list == PositionList::kToday) rows.push_back(RowOf(stocks_[p.stock], &p));
  }
  return WriteSignalRecord(kTagToday, rows);
}

// Carried positions and those moved here at earlier closes, in positions_ order; holdings exited
// today still appear.
MarketRecord MarketModel::HoldingsRecord() const {
  std::vector<SignalRow> rows;
  for (const Position& p : positions_) {
    if (p.list == PositionList::kHoldings) rows.push_back(RowOf(stocks_[p.stock], &p));
  }
  return WriteSignalRecord(kTagHoldings, rows);
}

MarketRecord MarketModel::NewHighRecord() const {
  std::vector<int> order;
  for (int i = 0; i < stock_count(); ++i) {
    if (stocks_[i].new_high_second >= 0) order.push_back(i);
  }
  // Latest new high first; the stable sort keeps table order among stocks whose highs came in the
  // same second.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return stocks_[a].new_high_second > stocks_[b].new_high_second;
  });
  std::vector<SignalRow> rows;
  for (int i : order) {
    const Stock& s = stocks_[i];
    const Position* p = HeldPosition(i);
    SignalRow row = RowOf(s, p);
    // A held row shows the first entry's date even for a position entered today, unlike the HHMMSS
    // of the today list.
    if (row.held()) row.entry_time = DateDigits(p->first_entry_day);
    const bool fresh = TradingSecond() - s.new_high_second < kFreshNewHighSeconds;
    // The new-high label replaces the position's signal label.
    row.signal_type = Utf8ToCp949(fresh ? "*신고가" : "신고가");
    rows.push_back(row);
  }
  return WriteSignalRecord(kTagNewHigh, rows);
}

MarketRecord MarketModel::FeaturedRecord() const {
  // Clamped to the session, so after the close it stays at the full session length.
  const double elapsed = std::clamp(second_ - kOpen, 0, kSessionSeconds);
  std::vector<std::pair<int, std::string>> picked;
  for (int i = 0; i < stock_count(); ++i) {
    const Stock& s = stocks_[i];
    const double rate = ChangeRate(s.quote);
    const double expected = s.daily_value * elapsed / kSessionSeconds;
    std::string label;
    // Labels are tried in this order, so news outranks any move and a stock gets one label at
    // most; news is stored in CP949 and goes back to UTF-8 to join the "*".
    if (!s.news.empty()) {
      label = "*" + Cp949ToUtf8(s.news);
    } else if (rate >= 15) {
      label = "*급등";
    } else if (rate >= 5) {
      label = "급등";
    } else if (rate <= -5) {
      label = "급락";
    } else if (elapsed >= 1800 && s.quote.trading_value >= 2.0 * expected) {
      label = "거래급증";
    }
    if (!label.empty()) picked.emplace_back(i, Utf8ToCp949(label));
  }
  std::stable_sort(picked.begin(), picked.end(), [&](const auto& a, const auto& b) {
    return ChangeRate(quote(a.first)) > ChangeRate(quote(b.first));
  });
  // After the sort this keeps the 30 with the highest change rates.
  if (picked.size() > kMaxFeatured) picked.resize(kMaxFeatured);
  std::vector<SignalRow> rows;
  for (const auto& [i, label] : picked) {
    const Position* p = HeldPosition(i);
    SignalRow row = RowOf(stocks_[i], p);
    if (row.held()) row.entry_time = DateDigits(p->first_entry_day);
    row.signal_type = label;
    rows.push_back(row);
  }
  return WriteSignalRecord(kTagFeatured, rows);
}

MarketRecord MarketModel::ThemeRecord() const {
  std::vector<ThemeRow> rows;
  for (const Theme& t : themes_) rows.push_back({ShortString::Of(t.code), t.name, ThemeRate(t)});
  // Stable, so themes with equal rates keep the table's order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ThemeRow& a, const ThemeRow& b) { return a.change_rate > b.change_rate; });
  return WriteThemeRecord(rows);
}

MarketRecord MarketModel::HistoryRecord() const {
  std::vector<HistoryRow> rows;
  // Keeps the newest kMarketRowCapacity events: with 75 events and a capacity of 60, rows start at
  // index 15.
  const std::size_t first = events_.size() > kMarketRowCapacity ? events_.size() - kMarketRowCapacity : 0;
  for (std::size_t i = first; i < events_.size(); ++i) {
    const MarketEvent& e = events_[i];
    rows.push_back({name(e.stock), SignalWireCode(e.kind, e.list), e.price, e.time});
  }
  return WriteHistoryRecord(rows);
}

// Each theme with a matching code adds its members and the rows are re-sorted after each match; an
// unknown code gives an empty record.
MarketRecord MarketModel::ThemeStocksRecord(std::string_view code) const {
  std::vector<SignalRow> rows;
  for (const Theme& t : themes_) {
    if (t.code != code) continue;
    for (int i : t.members) {
      const Stock& s = stocks_[i];
      const Position* p = HeldPosition(i);
      SignalRow row = RowOf(s, p);
      if (row.held()) {
        row.entry_time = DateDigits(p->first_entry_day);
      } else if (s.new_high_second >= 0) {
        row.signal_type = Utf8ToCp949("신고가");
      }
      rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SignalRow& a, const SignalRow& b) {
      return a.change_rate > b.change_rate;
    });
  }
  return WriteSignalRecord(kTagThemeStocks, rows);
}

}  // namespace pex::sim
