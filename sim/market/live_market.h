#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

#include "core/date_time.h"
#include "sim/market/market_model.h"

namespace pex::sim {

struct LiveMarketOptions {
  std::uint64_t seed = 1;       // the same seed replays the same market
  DateTime start = 0;           // market clock at start; 0: MarketStartFor(local now)
  // Set: the market day runs until this moment (past the close if need be)
  // and the ticks stop there.
  DateTime end = 0;
  int seconds_per_tick = 1;     // market time each tick moves on, at least 1
  int tick_interval_ms = 1000;  // real time between two ticks
};

// The simulator's live market: one MarketModel and the timer that moves it
// on. The feeds read the model (the market feed pushes its lists on each
// tick, the strategy feed answers from it when asked), so every feed quotes
// the same prices at the same moment.
class LiveMarket : public QObject {
  Q_OBJECT

 public:
  explicit LiveMarket(const LiveMarketOptions& options, QObject* parent = nullptr);

  // Starts the ticks; does nothing once the day is over.
  void Start();
  void Stop();

  const MarketModel& model() const { return model_; }
  const LiveMarketOptions& options() const { return options_; }
  // The clock has reached options().end: no more ticks come.
  bool day_over() const { return day_over_; }

 signals:
  // The market has moved on by one tick's time.
  void Ticked();
  // The clock has reached options().end; follows the last Ticked.
  void DayOver();

 private:
  void Tick();

  LiveMarketOptions options_;
  MarketModel model_;
  QTimer timer_;
  bool day_over_ = false;
};

}  // namespace pex::sim
