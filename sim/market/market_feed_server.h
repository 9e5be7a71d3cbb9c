#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/common/fault_mode.h"
#include "sim/common/refusing_port.h"
#include "core/date_time.h"
#include "sim/market/live_market.h"
#include "sim/market/market_model.h"
#include "sim/market/market_scenario.h"

class QTcpSocket;

namespace pex::sim {

struct MarketFeedOptions {
  int port = 8998;                // 0: any free port (see MarketFeedServer::port)
  // The market the feed builds when it is given none (see LiveMarketOptions).
  std::uint64_t seed = 1;         // the same seed replays the same market
  int speed = 1;                  // seconds of market time per tick
  int tick_interval_ms = 1000;    // real time between two pushes of the four lists
  DateTime start = 0;             // market clock at start; 0: see MarketStartFor(local now)
  // Set: the market day runs until this moment (past the close if need be)
  // and the ticks stop there; DayOver is emitted.
  DateTime end = 0;

  int theme_every_ticks = 5;      // "PEXTHEMA" goes out every this many ticks
  FaultMode fault = FaultMode::kNone;  // the live market only; a scenario plays as written
  std::string scenario_file;      // set: play this script instead of the live market
  bool verbose = false;           // report connections and requests on standard error
};

// The market feed on 127.0.0.1. With the live market, every client gets on
// connecting the day's history ("PEXHIST_"), the theme list and the four
// lists, then on each tick "PEXTODAY", "PEXHOLD_", "PEXTOPPR" and
// "PEXSPECI", and "PEXTHEMA" every few ticks. Each "PEXTLIST" request is
// answered with that theme's stocks. With a scenario, each client is played
// the script from its start instead, and requests get the scripted answers.
//
// The lists follow the ticks of a LiveMarket: one of the feed's own, built
// from the options, or one it shares with the other feeds.
//
// A fault mode makes the live feed misbehave (see FaultMode): records are
// spoilt (counts, length bytes, reals), mixed with garbage, dripped, cut in
// the middle, or followed by a burst of 10,000 records; or the port refuses
// connections, or accepts them and sends nothing.
class MarketFeedServer : public QObject {
  Q_OBJECT

 public:
  // A feed with a market of its own, started with the feed.
  explicit MarketFeedServer(MarketFeedOptions options, QObject* parent = nullptr);
  // A feed of `market`, which its owner starts and which outlives the feed;
  // the options' seed, speed, tick, start and end are not used.
  MarketFeedServer(MarketFeedOptions options, LiveMarket& market, QObject* parent = nullptr);
  ~MarketFeedServer() override;

  // Loads the scenario (if any) and starts listening. On failure returns
  // false with the reason in `error`.
  bool Start(std::string* error);
  // Closes the listener and every client connection and stops the ticks.
  void Stop();
  // Closes every client connection at once; the port keeps listening and the
  // ticks go on, so clients can connect again. Returns how many were closed.
  int DropClients();

  bool listening() const { return server_.isListening() || refusing_; }
  int port() const { return refusing_ ? refusing_->port() : server_.serverPort(); }
  int client_count() const { return static_cast<int>(clients_.size()); }
  // The live market; null while a scenario plays.
  const MarketModel* model() const { return market_ && !scenario_ ? &market_->model() : nullptr; }
  // Ticks run so far.
  long ticks() const { return ticks_; }

 signals:
  // The market clock has reached options.end; no more ticks follow.
  void DayOver();

 private:
  struct Client;

  void OnNewConnection();
  void OnReadyRead(Client* client);
  void OnDisconnected(Client* client);
  void OnTick();
  void PlayNext(Client* client);
  void Send(Client* client, const MarketRecord& record);
  void SendDay(Client* client);
  void StartFault(Client* client);
  bool Alive(const Client* client) const;
  void Drop(Client* client);
  void Log(const std::string& text) const;

  MarketFeedOptions options_;
  QTcpServer server_;
  std::unique_ptr<LiveMarket> own_market_;
  LiveMarket* market_ = nullptr;  // own_market_ or a shared one
  std::optional<MarketScenario> scenario_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::unique_ptr<RefusingPort> refusing_;
  long ticks_ = 0;
  std::uint64_t fault_turn_ = 0;  // records spoilt so far: varies the fault
};

}  // namespace pex::sim
