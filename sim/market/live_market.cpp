/*
 * Drives one MarketModel from a QTimer. Each tick advances the model by some market seconds and
 * emits Ticked. Once the end moment is reached, DayOver follows and the timer stays stopped.
 */
#include "sim/market/live_market.h"

#include <algorithm>
#include <cmath>

namespace pex::sim {
namespace {

MarketModelOptions ModelOptions(const LiveMarketOptions& options) {
  MarketModelOptions model;
  model.seed = options.seed;
  // Without a start moment, the model starts where MarketStartFor puts the local time now.
  model.start = options.start != 0 ? options.start : MarketStartFor(SystemClock().Now());
  // The day ends just after the end moment, so that the last lists are still the day's.
  if (options.end != 0) model.day_end = SecondOfDay(options.end) + 1;
  return model;
}

}  // namespace

LiveMarket::LiveMarket(const LiveMarketOptions& options, QObject* parent)
    : QObject(parent), options_(options), model_(ModelOptions(options)) {
  connect(&timer_, &QTimer::timeout, this, &LiveMarket::Tick);
}

void LiveMarket::Start() {
  if (!day_over_) timer_.start(std::max(1, options_.tick_interval_ms));
}

void LiveMarket::Stop() { timer_.stop(); }

void LiveMarket::Tick() {
  int seconds = std::max(1, options_.seconds_per_tick);
  if (options_.end != 0) {
    const double left = (options_.end - model_.Now()) * 86400.0;
    // For example, with 60 seconds per tick and 90 left, the first tick moves 60 and the next only
    // 30, landing on the end. A negative remainder clamps to 0.
    seconds = std::min(seconds, std::max(0, static_cast<int>(std::lround(left))));
  }
  model_.Advance(seconds);
  // Half a second of slack absorbs the rounding of the seconds left.
  day_over_ = options_.end != 0 && model_.Now() >= options_.end - 0.5 / 86400.0;
  if (day_over_) timer_.stop();
  emit Ticked();
  if (day_over_) emit DayOver();
}

}  // namespace pex::sim
