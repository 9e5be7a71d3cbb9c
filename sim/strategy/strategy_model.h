#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_rows.h"
#include "sim/market/sim_random.h"

namespace pex::sim {

struct StrategyModelOptions {
  std::uint64_t seed = 1;
  // The model's clock at construction. The model opens that trading day at
  // 09:00 and runs forward to this moment, so that the screens have a
  // morning of prices behind them. Before 09:00 it starts at 09:00; after the
  // close or on a weekend, at 09:00 of the next trading day.
  DateTime start = 0;
};

// The service's stock-screening strategies over a simulated market: the
// stocks of the simulator's universe trade second by second from 09:00 to
// 15:30 on weekdays (at the close the clock moves on to the next trading
// day's opening), and each strategy selects, at any moment, the stocks that
// meet its rule, at most 100. Everything follows from the seed and the
// number of seconds advanced.
class StrategyModel {
 public:
  explicit StrategyModel(const StrategyModelOptions& options);

  DateTime Now() const;
  // Moves the market on by `seconds` of its own time, one second at a time.
  void Advance(int seconds);

  // The strategies' display names (UTF-8), in list order.
  const std::vector<std::string>& strategy_names() const { return names_; }
  int strategy_count() const { return static_cast<int>(names_.size()); }

  // The "SIG_LIST" record of all strategies, names in CP949.
  StrategyRecord ListRecord() const;
  // The stocks strategy `index` selects now, in the strategy's own order;
  // none for an index outside the list.
  std::vector<StrategyResultRow> Select(int index) const;
  // Select(index) as a "KIVO_SIG" record (count 0 for an unknown index).
  StrategyRecord ResultRecord(int index) const;

  int stock_count() const { return static_cast<int>(stocks_.size()); }

 private:
  struct Stock {
    std::string code;  // "A005930"
    std::string name;  // CP949
    double value = 0;  // fair price behind the quoted one
    std::int32_t price = 0;
    std::int32_t previous_close = 0;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t year_high = 0;
    double shares = 0;          // for the market capitalisation
    double earnings = 0;        // per share, won: the price over it is the PER
    double daily_value = 0;     // typical day's trading value, millions of won
    double volatility = 0;      // typical daily swing
    double drift = 0;           // per second, today
    double trading_value = 0;   // millions of won, today
    double activity = 1;        // trading pace against the typical one; bursts decay
    double recent_pace = 1;     // average pace of the last few minutes
    double fast_average = 0;    // moving averages of the price, about 5, 20 and 60 minutes
    double slow_average = 0;
    double trend_average = 0;
    int cross_second = -1;      // second of day of today's latest golden cross, -1 none
  };

  using Rule = std::vector<StrategyResultRow> (StrategyModel::*)() const;

  void OpenDay();
  void CloseDay();
  void Tick();
  void MovePrices();
  bool InSession() const;

  double ChangeRate(const Stock& s) const;
  std::int32_t MarketCap(const Stock& s) const;  // hundreds of millions of won
  StrategyResultRow RowOf(const Stock& s) const;
  // The stocks that pass `keep`, best first by `score` (larger first), at most 100.
  template <typename Keep, typename Score>
  std::vector<StrategyResultRow> Pick(Keep keep, Score score) const;

  std::vector<StrategyResultRow> GoldenCross() const;
  std::vector<StrategyResultRow> VolumeSurge() const;
  std::vector<StrategyResultRow> NearYearHigh() const;
  std::vector<StrategyResultRow> SharpRise() const;
  std::vector<StrategyResultRow> OversoldRebound() const;
  std::vector<StrategyResultRow> LargestCaps() const;
  std::vector<StrategyResultRow> GapUp() const;
  std::vector<StrategyResultRow> DayHighBreakout() const;
  std::vector<StrategyResultRow> LowPer() const;
  std::vector<StrategyResultRow> Pullback() const;
  std::vector<StrategyResultRow> SmallCapMomentum() const;
  std::vector<StrategyResultRow> AlignedAverages() const;

  SimRandom random_;
  std::vector<Stock> stocks_;
  std::vector<std::string> names_;
  std::vector<Rule> rules_;
  int day_ = 0;     // days since 1899-12-30
  int second_ = 0;  // second of the day
};

}  // namespace pex::sim
