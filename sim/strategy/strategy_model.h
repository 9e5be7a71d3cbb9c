#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_rows.h"
#include "sim/market/market_model.h"

namespace pex::sim {

// The service's stock-screening strategies over the simulator's market: each
// strategy selects, at any moment, the stocks of the market that meet its
// rule, at most 100. The model has no prices of its own; every result is
// read from the market's stock quotes when it is asked for, so a stock shows
// the same price, change and trading value here as on the market feed's
// lists at that moment.
class StrategyModel {
 public:
  // Screens over `market`, which outlives the model and is moved on by its owner.
  explicit StrategyModel(const MarketModel& market);

  // The market's clock.
  DateTime Now() const { return market_.Now(); }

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

 private:
  using Rule = std::vector<StrategyResultRow> (StrategyModel::*)() const;

  StrategyResultRow RowOf(const StockQuote& s) const;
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

  const MarketModel& market_;
  std::vector<std::string> names_;
  std::vector<Rule> rules_;
};

}  // namespace pex::sim
