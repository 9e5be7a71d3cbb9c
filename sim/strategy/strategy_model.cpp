/*
 * Screens the market's current quotes with twelve fixed rules and turns the picks into list and
 * result records. The constructor pairs each display name with a member-function pointer in the
 * same order, so a strategy's list index selects its rule through Select. Every rule is a keep
 * predicate and a score handed to Pick, which walks the market's stocks in their own order, ranks
 * the survivors and caps them; RowOf then copies each survivor's fields from its quote. Nothing is
 * cached, so each call reads the market as it stands.
 */
#include "sim/strategy/strategy_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/cp949.h"
#include "model/strategy/strategy_record_writer.h"
#include "sim/common/exchange_calendar.h"

namespace pex::sim {
namespace {

// Used by GoldenCross: with the cross at second 36,000, a stock stays selected up to second 37,800
// and is dropped from 37,801.
constexpr int kCrossKeptSeconds = 1800;  // a golden cross is news for half an hour

// Rounds to the nearest integer and clamps into int32: zero, negative and NaN input give 0 (the
// comparison fails for NaN), values past the int32 range give its maximum, and 2.6 gives 3.
std::int32_t ToInt32(double v) {
  if (!(v > 0)) return 0;
  return static_cast<std::int32_t>(std::min<double>(std::llround(v), std::numeric_limits<std::int32_t>::max()));
}

// Hundreds of millions of won.
std::int32_t MarketCap(const StockQuote& s) { return ToInt32(s.price * s.shares / 1e8); }

// The strategies the service offers, in list order, with the rule of each.
struct StrategyEntry {
  const char* name;
  std::vector<StrategyResultRow> (StrategyModel::*rule)() const;
};

}  // namespace

StrategyModel::StrategyModel(const MarketModel& market) : market_(market) {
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
}

StrategyResultRow StrategyModel::RowOf(const StockQuote& s) const {
  StrategyResultRow row;
  row.code = ShortString::Of(s.code);
  row.name = s.name;
  row.price = s.price;
  row.reference_price = s.previous_close;
  row.trading_value = TradingValueMillions(s);
  row.market_cap = MarketCap(s);
  row.change_rate = ChangeRate(s);
  return row;
}

template <typename Keep, typename Score>
std::vector<StrategyResultRow> StrategyModel::Pick(Keep keep, Score score) const {
  std::vector<std::pair<double, int>> picked;
  for (int i = 0; i < market_.stock_count(); ++i) {
    const StockQuote& s = market_.quote(i);
    if (keep(s)) picked.emplace_back(score(s), i);
  }
  // Best first; the universe's order breaks ties, so the order is repeatable.
  std::stable_sort(picked.begin(), picked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Truncating after the sort keeps the highest scores: with 150 passing stocks only the best 100
  // become rows.
  if (picked.size() > static_cast<std::size_t>(kStrategyEntryCapacity)) {
    picked.resize(static_cast<std::size_t>(kStrategyEntryCapacity));
  }
  std::vector<StrategyResultRow> rows;
  rows.reserve(picked.size());
  for (const auto& [score_value, i] : picked) rows.push_back(RowOf(market_.quote(i)));
  return rows;
}

std::vector<StrategyResultRow> StrategyModel::GoldenCross() const {
  return Pick(
      [now = market_.second_of_day()](const StockQuote& s) {
        // The cross must be recent and still holding, with fast above slow and the price above
        // fast; a negative cross_second is never kept.
        return s.cross_second >= 0 && now - s.cross_second <= kCrossKeptSeconds &&
               s.fast_average > s.slow_average && s.price > s.fast_average;
      },
      [](const StockQuote& s) { return s.cross_second; });  // the latest cross first
}

std::vector<StrategyResultRow> StrategyModel::VolumeSurge() const {
  return Pick([](const StockQuote& s) { return s.recent_pace >= 3.0; },
              [](const StockQuote& s) { return s.recent_pace; });
}

std::vector<StrategyResultRow> StrategyModel::NearYearHigh() const {
  // Kept within 3% of the year high: with year_high 10,000 a price of 9,700 passes and 9,690 does
  // not, and prices at or above the high rank first.
  return Pick([](const StockQuote& s) { return s.price >= 0.97 * s.year_high; },
              [](const StockQuote& s) { return static_cast<double>(s.price) / s.year_high; });
}

std::vector<StrategyResultRow> StrategyModel::SharpRise() const {
  return Pick([](const StockQuote& s) { return ChangeRate(s) >= 4.0; },
              [](const StockQuote& s) { return ChangeRate(s); });
}

std::vector<StrategyResultRow> StrategyModel::OversoldRebound() const {
  return Pick(
      [](const StockQuote& s) {
        // The low must have dipped at least 3% under the previous close and the price recovered at
        // least 1% from it: close 10,000, low 9,600 and price 9,700 pass, since 9,700 is at least
        // 9,696.
        return s.low <= s.previous_close * 0.97 && s.price >= s.low * 1.01;
      },
      [](const StockQuote& s) { return static_cast<double>(s.price) / s.low; });
}

std::vector<StrategyResultRow> StrategyModel::LargestCaps() const {
  return Pick([](const StockQuote&) { return true; }, [](const StockQuote& s) { return MarketCap(s); });
}

std::vector<StrategyResultRow> StrategyModel::GapUp() const {
  return Pick([](const StockQuote& s) { return s.open >= s.previous_close * 1.01 && s.price >= s.open; },
              [](const StockQuote& s) { return static_cast<double>(s.open) / s.previous_close; });
}

std::vector<StrategyResultRow> StrategyModel::DayHighBreakout() const {
  return Pick(
      [now = market_.second_of_day()](const StockQuote& s) {
        // The clock test is the same for every stock, so nothing is selected in the first 1800
        // seconds after kSessionOpen; afterwards a stock must trade at its day high and be up at
        // least 1%.
        return now - kSessionOpen >= 1800 && s.price >= s.high && ChangeRate(s) >= 1.0;
      },
      [](const StockQuote& s) { return ChangeRate(s); });
}

// price < 10 * earnings keeps a price/earnings ratio under 10; negating the ratio lets Pick's
// larger-first order put the lowest first, as ratios 4 and 8 score -4 and -8.
std::vector<StrategyResultRow> StrategyModel::LowPer() const {
  // The earnings stand still; the ratio follows the price. Lowest ratio first.
  return Pick([](const StockQuote& s) { return s.price < 10 * s.earnings && s.price >= s.previous_close; },
              [](const StockQuote& s) { return -s.price / s.earnings; });
}

std::vector<StrategyResultRow> StrategyModel::Pullback() const {
  return Pick(
      [](const StockQuote& s) {
        return s.slow_average > s.trend_average && s.fast_average > s.slow_average &&
               s.price < s.fast_average && s.price > s.slow_average;
      },
      [](const StockQuote& s) { return s.slow_average / s.trend_average; });
}

std::vector<StrategyResultRow> StrategyModel::SmallCapMomentum() const {
  // MarketCap is in hundreds of millions, so under 10,000 means under one trillion won.
  return Pick([](const StockQuote& s) { return MarketCap(s) < 10'000 && ChangeRate(s) >= 2.0; },
              [](const StockQuote& s) { return ChangeRate(s); });
}

std::vector<StrategyResultRow> StrategyModel::AlignedAverages() const {
  return Pick(
      [](const StockQuote& s) {
        return s.price > s.fast_average && s.fast_average > s.slow_average &&
               s.slow_average > s.trend_average;
      },
      [](const StockQuote& s) { return s.fast_average / s.trend_average; });
}

StrategyRecord StrategyModel::ListRecord() const {
  std::vector<std::string> names;
  for (const std::string& name : names_) names.push_back(Utf8ToCp949(name));
  return WriteStrategyList(names);
}

std::vector<StrategyResultRow> StrategyModel::Select(int index) const {
  // An out-of-range index yields no rows rather than an error, so ResultRecord writes a record
  // with count 0.
  if (index < 0 || index >= strategy_count()) return {};
  return (this->*rules_[static_cast<std::size_t>(index)])();
}

StrategyRecord StrategyModel::ResultRecord(int index) const { return WriteStrategyResult(Select(index)); }

}  // namespace pex::sim
