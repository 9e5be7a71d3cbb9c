#pragma once

#include <cstdint>
#include <optional>

#include "sim/market/sim_random.h"

namespace pex::sim {

// How one stock's price moves: a fair value that takes log-normal steps with
// the day's drift and the stock's typical daily swing, quoted on the
// exchange's tick grid and held within the daily limit around the previous
// close. Every stock of the market moves by this walk; the random numbers
// come from the market's one generator, so the seed replays every price.
class PriceWalk {
 public:
  // A daily swing of `volatility` (a fraction of the price), starting at `price`.
  PriceWalk(std::int32_t price, double volatility);

  // Opens a trading day after a close at `previous_close`: the fair value
  // starts `opening_gap` away from it (the log of the ratio), and the day
  // leans by `daily_drift` (a fraction of the price over the whole session).
  // Returns the opening price.
  std::int32_t OpenDay(std::int32_t previous_close, double opening_gap, double daily_drift);
  // Adds `daily_drift` to today's lean: news, a large order.
  void Lean(double daily_drift);
  // One second of trading. In about a third of the seconds the stock trades;
  // returns the price it traded at then, otherwise nothing.
  std::optional<std::int32_t> Step(SimRandom& random);

  double volatility() const { return volatility_; }

 private:
  std::int32_t Quote() const;

  double value_;  // fair price behind the quoted one
  std::int32_t previous_close_;
  double volatility_;
  double drift_ = 0;  // per second, today
};

}  // namespace pex::sim
