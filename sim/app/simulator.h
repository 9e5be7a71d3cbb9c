#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "sim/app/sim_options.h"
#include "core/date_time.h"

namespace pex::sim {

class AccountDesk;
class AccountService;
class ControlServer;
class LiveMarket;
class MarketFeedServer;
class MemberStore;
class StrategyFeedServer;
class OperatorCommands;
class StdinConsole;
class WebServer;

// The whole service side: builds every service from the options, starts them
// and prints "<service> 127.0.0.1:<port>" for each one that listens.
class Simulator : public QObject {
  Q_OBJECT

 public:
  explicit Simulator(SimOptions options, QObject* parent = nullptr);
  ~Simulator() override;

  // False, with `error`, when a service cannot start (a port in use, a member
  // database that cannot be opened); nothing keeps running then.
  bool Start(QString& error);

 private:
  bool StartAccountService(QString& error);
  bool StartWebServer(QString& error);
  // Builds the one market both feeds read, when either of them needs it.
  bool BuildLiveMarket(QString& error);
  bool StartMarketFeed(QString& error);
  bool StartStrategyFeed(QString& error);
  bool StartOperatorConsole(QString& error);
  // Where the market clocks start: --market-start on the trading day, or MarketStartFor(now).
  DateTime MarketStart() const;

  SimOptions options_;
  std::unique_ptr<MemberStore> store_;
  std::unique_ptr<AccountDesk> desk_;
  AccountService* account_ = nullptr;
  WebServer* web_ = nullptr;
  LiveMarket* live_market_ = nullptr;
  MarketFeedServer* market_ = nullptr;
  StrategyFeedServer* strategy_ = nullptr;
  std::unique_ptr<OperatorCommands> commands_;
  StdinConsole* console_ = nullptr;
  ControlServer* control_ = nullptr;
};

}  // namespace pex::sim
