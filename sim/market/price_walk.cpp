#include "sim/market/price_walk.h"

#include <algorithm>
#include <cmath>

#include "sim/common/exchange_calendar.h"

namespace pex::sim {
namespace {

constexpr double kMoveChance = 0.35;  // a stock trades at a new price in about a third of the seconds
constexpr double kLimit = 0.30;       // daily price limit

}  // namespace

PriceWalk::PriceWalk(std::int32_t price, double volatility)
    : value_(price), previous_close_(price), volatility_(volatility) {}

std::int32_t PriceWalk::OpenDay(std::int32_t previous_close, double opening_gap, double daily_drift) {
  previous_close_ = previous_close;
  drift_ = daily_drift / kSessionSeconds;
  value_ = std::clamp(previous_close * std::exp(opening_gap), previous_close * (1 - kLimit),
                      previous_close * (1 + kLimit));
  return Quote();
}

void PriceWalk::Lean(double daily_drift) { drift_ += daily_drift / kSessionSeconds; }

std::optional<std::int32_t> PriceWalk::Step(SimRandom& random) {
  if (!random.Chance(kMoveChance)) return std::nullopt;
  // Spread over the seconds that trade, the steps add up to the daily swing.
  const double per_trade = volatility_ / std::sqrt(kSessionSeconds * kMoveChance);
  value_ *= std::exp(drift_ / kMoveChance + per_trade * random.Normal());
  value_ = std::clamp(value_, previous_close_ * (1 - kLimit), previous_close_ * (1 + kLimit));
  return Quote();
}

std::int32_t PriceWalk::Quote() const {
  // The nearest tick, but never past the limit: a fair value at the limit is
  // quoted at the last tick within it.
  std::int32_t price = RoundToTick(value_);
  if (price > previous_close_ * (1 + kLimit)) price -= TickSize(price);
  if (price < previous_close_ * (1 - kLimit)) price += TickSize(price);
  return price;
}

}  // namespace pex::sim
