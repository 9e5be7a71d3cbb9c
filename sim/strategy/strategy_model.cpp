#include "sim/strategy/strategy_model.h"

#include "sim/common/exchange_calendar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/cp949.h"
#include "model/strategy/strategy_record_writer.h"
#include "sim/market/stock_universe.h"

namespace pex::sim {
namespace {

constexpr int kOpen = 9 * 3600;
constexpr int kClose = 15 * 3600 + 30 * 60;
constexpr int kSessionSeconds = kClose - kOpen;
constexpr int kSecondsPerDay = 86400;

constexpr double kMoveChance = 0.35;  // a stock trades at a new price in about a third of the seconds
constexpr double kLimit = 0.30;       // daily price limit
constexpr double kBurstChance = 1.0 / 20000;  // per stock and second: a burst of trading begins
constexpr int kBurstFadeSeconds = 600;
constexpr int kPaceSeconds = 300;     // the recent pace averages about five minutes
constexpr int kFastSeconds = 300;     // moving averages of about 5, 20 and 60 minutes
constexpr int kSlowSeconds = 1200;
constexpr int kTrendSeconds = 3600;
constexpr int kCrossKeptSeconds = 1800;  // a golden cross is news for half an hour


std::int32_t ToInt32(double v) {
  if (!(v > 0)) return 0;
  return static_cast<std::int32_t>(std::min<double>(std::llround(v), std::numeric_limits<std::int32_t>::max()));
}

// The strategies the service offers, in list order, with the rule of each.
struct StrategyEntry {
  const char* name;
  std::vector<StrategyResultRow> (StrategyModel::*rule)() const;
};

}  // namespace

StrategyModel::StrategyModel(const StrategyModelOptions& options) : random_(options.seed) {
  for (const StockInfo& info : Stocks()) {
    Stock s;
    s.code = std::string("A") + info.code;
    s.name = Utf8ToCp949(info.name);
    s.previous_close = info.price;
    s.price = info.price;
    s.value = info.price;
    s.year_high = RoundToTick(info.price * random_.Uniform(1.01, 1.30));
    s.daily_value = info.daily_value;
    s.volatility = info.volatility;
    // Market capitalisation of some tens to some hundreds of days' trading.
    s.shares = info.daily_value * 1e6 * random_.Uniform(40, 400) / info.price;
    s.earnings = info.price / random_.Uniform(4.0, 40.0);  // a PER of 4 to 40 at the start
    s.fast_average = info.price * (1 + 0.01 * random_.Normal());
    s.slow_average = info.price * (1 + 0.015 * random_.Normal());
    s.trend_average = info.price * (1 + 0.02 * random_.Normal());
    stocks_.push_back(std::move(s));
  }

  const StrategyEntry entries[] = {
      {"골든크로스 돌파", &StrategyModel::GoldenCross},
      {"거래량 급증", &StrategyModel::VolumeSurge},
      {"52주 신고가 근접", &StrategyModel::NearYearHigh},
      {"급등주 포착", &StrategyModel::SharpRise},
      {"낙폭과대 반등", &StrategyModel::OversoldRebound},
      {"시가총액 상위 100", &StrategyModel::LargestCaps},
      {"갭상승 출발", &StrategyModel::GapUp},
      {"당일 고가 돌파", &StrategyModel::DayHighBreakout},
      {"저PER 가치주", &StrategyModel::LowPer},
      {"눌림목 매수", &StrategyModel::Pullback},
      {"중소형 모멘텀", &StrategyModel::SmallCapMomentum},
      {"이동평균 정배열", &StrategyModel::AlignedAverages},
  };
  for (const StrategyEntry& e : entries) {
    names_.emplace_back(e.name);
    rules_.push_back(e.rule);
  }

  // Open the trading day of the start and run to the start.
  const DateTime start = std::isfinite(options.start) ? options.start : 0;
  day_ = static_cast<int>(std::floor(start));
  int target = static_cast<int>((start - day_) * kSecondsPerDay);
  if (IsWeekend(day_) || target >= kClose) {
    day_ = NextTradingDay(day_);
    target = kOpen;
  }
  target = std::max(target, kOpen);
  second_ = kOpen;
  OpenDay();
  Advance(target - kOpen);
}

DateTime StrategyModel::Now() const {
  return day_ + static_cast<double>(second_) / kSecondsPerDay;
}

void StrategyModel::Advance(int seconds) {
  for (int i = 0; i < seconds; ++i) Tick();
}

bool StrategyModel::InSession() const { return second_ >= kOpen && second_ < kClose; }

void StrategyModel::Tick() {
  if (InSession()) MovePrices();
  ++second_;
  if (second_ >= kClose) CloseDay();
}

void StrategyModel::OpenDay() {
  for (Stock& s : stocks_) {
    s.drift = 0.5 * s.volatility * random_.Normal() / kSessionSeconds;
    // The opening price gaps a little from the previous close.
    s.value = s.previous_close * std::exp(0.4 * s.volatility * random_.Normal());
    s.price = RoundToTick(s.value);
    s.open = s.high = s.low = s.price;
    s.trading_value = 0;
    s.activity = 1;
    s.recent_pace = 1;
    s.cross_second = -1;
  }
}

void StrategyModel::CloseDay() {
  for (Stock& s : stocks_) s.previous_close = s.price;
  day_ = NextTradingDay(day_);
  second_ = kOpen;
  OpenDay();
}

void StrategyModel::MovePrices() {
  for (Stock& s : stocks_) {
    if (random_.Chance(kBurstChance)) {
      // News or a large order: trading picks up and the price leans one way.
      s.activity = random_.Uniform(3.0, 8.0);
      s.drift += (random_.Chance(0.7) ? 1 : -1) * 0.02 / kSessionSeconds;
    } else {
      s.activity += (1.0 - s.activity) / kBurstFadeSeconds;
    }
    if (random_.Chance(kMoveChance)) {
      const double per_second = s.volatility / std::sqrt(kSessionSeconds * kMoveChance);
      s.value *= std::exp(s.drift / kMoveChance + per_second * random_.Normal());
      s.value = std::clamp(s.value, s.previous_close * (1 - kLimit), s.previous_close * (1 + kLimit));
      s.price = RoundToTick(s.value);
      s.high = std::max(s.high, s.price);
      s.low = std::min(s.low, s.price);
      s.year_high = std::max(s.year_high, s.price);
    }
    const double heat = 1.0 + 20.0 * std::fabs(ChangeRate(s)) / 100.0;
    const double pace = s.activity * random_.Uniform(0.2, 1.8) * heat;
    s.trading_value += s.daily_value / kSessionSeconds * pace;
    s.recent_pace += (pace - s.recent_pace) / kPaceSeconds;

    const bool fast_was_below = s.fast_average <= s.slow_average;
    s.fast_average += (s.price - s.fast_average) / kFastSeconds;
    s.slow_average += (s.price - s.slow_average) / kSlowSeconds;
    s.trend_average += (s.price - s.trend_average) / kTrendSeconds;
    if (fast_was_below && s.fast_average > s.slow_average) s.cross_second = second_;
  }
}

double StrategyModel::ChangeRate(const Stock& s) const {
  if (s.previous_close <= 0) return 0;
  return (s.price - s.previous_close) * 100.0 / s.previous_close;
}

std::int32_t StrategyModel::MarketCap(const Stock& s) const { return ToInt32(s.price * s.shares / 1e8); }

StrategyResultRow StrategyModel::RowOf(const Stock& s) const {
  StrategyResultRow row;
  row.code = ShortString::Of(s.code);
  row.name = s.name;
  row.price = s.price;
  row.reference_price = s.previous_close;
  row.trading_value = ToInt32(s.trading_value);
  row.market_cap = MarketCap(s);
  row.change_rate = ChangeRate(s);
  return row;
}

template <typename Keep, typename Score>
std::vector<StrategyResultRow> StrategyModel::Pick(Keep keep, Score score) const {
  std::vector<std::pair<double, int>> picked;
  for (int i = 0; i < stock_count(); ++i) {
    const Stock& s = stocks_[static_cast<std::size_t>(i)];
    if (keep(s)) picked.emplace_back(score(s), i);
  }
  // Best first; the universe's order breaks ties, so the order is repeatable.
  std::stable_sort(picked.begin(), picked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (picked.size() > static_cast<std::size_t>(kStrategyEntryCapacity)) {
    picked.resize(static_cast<std::size_t>(kStrategyEntryCapacity));
  }
  std::vector<StrategyResultRow> rows;
  rows.reserve(picked.size());
  for (const auto& [score_value, i] : picked) rows.push_back(RowOf(stocks_[static_cast<std::size_t>(i)]));
  return rows;
}

std::vector<StrategyResultRow> StrategyModel::GoldenCross() const {
  return Pick(
      [this](const Stock& s) {
        return s.cross_second >= 0 && second_ - s.cross_second <= kCrossKeptSeconds &&
               s.fast_average > s.slow_average && s.price > s.fast_average;
      },
      [](const Stock& s) { return s.cross_second; });  // the latest cross first
}

std::vector<StrategyResultRow> StrategyModel::VolumeSurge() const {
  return Pick([](const Stock& s) { return s.recent_pace >= 3.0; },
              [](const Stock& s) { return s.recent_pace; });
}

std::vector<StrategyResultRow> StrategyModel::NearYearHigh() const {
  return Pick([](const Stock& s) { return s.price >= 0.97 * s.year_high; },
              [](const Stock& s) { return static_cast<double>(s.price) / s.year_high; });
}

std::vector<StrategyResultRow> StrategyModel::SharpRise() const {
  return Pick([this](const Stock& s) { return ChangeRate(s) >= 4.0; },
              [this](const Stock& s) { return ChangeRate(s); });
}

std::vector<StrategyResultRow> StrategyModel::OversoldRebound() const {
  return Pick(
      [](const Stock& s) {
        return s.low <= s.previous_close * 0.97 && s.price >= s.low * 1.01;
      },
      [](const Stock& s) { return static_cast<double>(s.price) / s.low; });
}

std::vector<StrategyResultRow> StrategyModel::LargestCaps() const {
  return Pick([](const Stock&) { return true; }, [this](const Stock& s) { return MarketCap(s); });
}

std::vector<StrategyResultRow> StrategyModel::GapUp() const {
  return Pick([](const Stock& s) { return s.open >= s.previous_close * 1.01 && s.price >= s.open; },
              [](const Stock& s) { return static_cast<double>(s.open) / s.previous_close; });
}

std::vector<StrategyResultRow> StrategyModel::DayHighBreakout() const {
  return Pick(
      [this](const Stock& s) {
        return second_ - kOpen >= 1800 && s.price >= s.high && ChangeRate(s) >= 1.0;
      },
      [this](const Stock& s) { return ChangeRate(s); });
}

std::vector<StrategyResultRow> StrategyModel::LowPer() const {
  // The earnings stand still; the ratio follows the price. Lowest ratio first.
  return Pick([](const Stock& s) { return s.price < 10 * s.earnings && s.price >= s.previous_close; },
              [](const Stock& s) { return -s.price / s.earnings; });
}

std::vector<StrategyResultRow> StrategyModel::Pullback() const {
  return Pick(
      [](const Stock& s) {
        return s.slow_average > s.trend_average && s.fast_average > s.slow_average &&
               s.price < s.fast_average && s.price > s.slow_average;
      },
      [](const Stock& s) { return s.slow_average / s.trend_average; });
}

std::vector<StrategyResultRow> StrategyModel::SmallCapMomentum() const {
  return Pick([this](const Stock& s) { return MarketCap(s) < 10'000 && ChangeRate(s) >= 2.0; },
              [this](const Stock& s) { return ChangeRate(s); });
}

std::vector<StrategyResultRow> StrategyModel::AlignedAverages() const {
  return Pick(
      [](const Stock& s) {
        return s.price > s.fast_average && s.fast_average > s.slow_average &&
               s.slow_average > s.trend_average;
      },
      [](const Stock& s) { return s.fast_average / s.trend_average; });
}

StrategyRecord StrategyModel::ListRecord() const {
  std::vector<std::string> names;
  for (const std::string& name : names_) names.push_back(Utf8ToCp949(name));
  return WriteStrategyList(names);
}

std::vector<StrategyResultRow> StrategyModel::Select(int index) const {
  if (index < 0 || index >= strategy_count()) return {};
  return (this->*rules_[static_cast<std::size_t>(index)])();
}

StrategyRecord StrategyModel::ResultRecord(int index) const { return WriteStrategyResult(Select(index)); }

}  // namespace pex::sim
