/*
 * Builds and starts the simulator's services from the options in a fixed order: first the member
 * store and account service, then the web server, then the shared live market and the two feeds
 * that read it, and last the operator commands. The operator commands hold references to the
 * account service, the store and both feeds. Each step prints its listening line only after it
 * listens, so a port of 0 shows the port actually taken. The first failing step stops Start and
 * returns its error.
 */
#include "sim/app/simulator.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "sim/account/account_desk.h"
#include "sim/account/account_service.h"
#include "sim/account/member_store.h"
#include "sim/account/server_directory.h"
#include "sim/app/operator_commands.h"
#include "sim/app/operator_console.h"
#include "sim/common/sim_log.h"
#include "sim/market/live_market.h"
#include "sim/market/market_feed_server.h"
#include "sim/market/market_model.h"
#include "sim/strategy/strategy_feed_server.h"
#include "sim/web/web_server.h"

namespace pex::sim {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

void PrintListening(const char* service, quint16 port) {
  PrintLine(QStringLiteral("%1 %2:%3").arg(QLatin1String(service), QLatin1String(kLoopback)).arg(port));
}

}  // namespace

Simulator::Simulator(SimOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

// The servers are children of this object, and ~QObject would delete its children only after the
// unique_ptr members (store, desk, commands) are gone. Deleting the servers here reverses that
// order. Services left off are null, and deleting null does nothing.
Simulator::~Simulator() {
  // The servers refer to the commands, the desk, the store and the market: they go first.
  delete console_;
  delete control_;
  delete web_;
  delete market_;
  delete strategy_;
  delete live_market_;
  delete account_;
}

bool Simulator::Start(QString& error) {
  if (!StartAccountService(error) || !StartWebServer(error)) return false;

  // A feed that is off makes its step return true and leaves its member null.
  if (!BuildLiveMarket(error) || !StartMarketFeed(error) || !StartStrategyFeed(error)) return false;
  // The market moves on once both feeds are there to read it.
  if (live_market_) live_market_->Start();

  if (!StartOperatorConsole(error)) return false;
  // The largest accepted value, one week, is 604,800,000 ms, which fits in an int. The timer uses
  // this object as its context, so it does not fire after the simulator is destroyed.
  if (options_.exit_after_s > 0) {
    QTimer::singleShot(options_.exit_after_s * 1000, this, [this] {
      LogLine(QStringLiteral("sim"),
              QStringLiteral("stopping after %1 seconds as asked").arg(options_.exit_after_s));
      QCoreApplication::quit();
    });
  }
  return true;
}

bool Simulator::StartAccountService(QString& error) {
  const QString db_path = options_.MemberDbPath();
  const QString folder = QFileInfo(db_path).absolutePath();
  // A relative path is resolved against the working directory, so sim-data/members.db needs the
  // folder sim-data there.
  if (!QDir().mkpath(folder)) {
    error = QStringLiteral("cannot create the folder %1").arg(folder);
    return false;
  }
  std::string store_error;
  store_ = MemberStore::Open(db_path.toStdString(), store_error);
  if (!store_) {
    error = QString::fromStdString(store_error);
    return false;
  }
  SeedDemoMember(*store_);
  LogLine(QStringLiteral("account"), QStringLiteral("members in %1").arg(db_path));

  desk_ = std::make_unique<AccountDesk>(
      *store_, BuildServerDirectory(options_.servers, kLoopback, options_.notice.toStdString()));
  account_ = new AccountService(*desk_, this);
  account_->set_drop_connections(options_.drop_account_connections);
  account_->set_fault(options_.account_fault);
  // The cast stays in range: ReadPort accepted only 0 to 65535 for this port, because "off" is
  // allowed only for the control port.
  if (!account_->Listen(static_cast<quint16>(options_.account_port), error)) return false;
  PrintListening("account", account_->port());
  if (options_.account_fault != FaultMode::kNone) {
    LogLine(QStringLiteral("account"), QStringLiteral("fault: %1").arg(FaultModeName(options_.account_fault)));
  }
  return true;
}

bool Simulator::StartWebServer(QString& error) {
  WebFaults faults;
  faults.delay_ms = options_.web_delay_ms;
  faults.forced_status = options_.web_status;
  std::optional<std::string> setup;
  // The whole file is read into memory before the server is built. A file that cannot be read
  // stops the start.
  if (!options_.setup_program.isEmpty()) {
    QFile file(options_.setup_program);
    if (!file.open(QIODevice::ReadOnly)) {
      error = QStringLiteral("cannot read the setup program %1: %2")
                  .arg(options_.setup_program, file.errorString());
      return false;
    }
    setup = file.readAll().toStdString();
  }
  web_ = new WebServer(BuildKivoWebSite(options_.published_version.toStdString(), std::move(setup)),
                       faults, this);
  if (!web_->Listen(static_cast<quint16>(options_.web_port), error)) return false;
  PrintListening("web", web_->port());
  return true;
}

bool Simulator::StartOperatorConsole(QString& error) {
  // market_ and strategy_ are passed as they are, and either is null when its feed is left off.
  commands_ = std::make_unique<OperatorCommands>(
      *account_, *store_,
      [] {
        // Queued, so that the reply to "quit" is written first.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
      },
      market_, strategy_);
  if (options_.control_port != kPortOff) {
    control_ = new ControlServer(*commands_, this);
    if (!control_->Listen(static_cast<quint16>(options_.control_port), error)) return false;
    PrintListening("control", control_->port());
  }
  if (options_.console) {
    console_ = new StdinConsole(*commands_, this);
    QString why;
    // A console that cannot start is only logged. The simulator keeps running, with the control
    // port if one was asked for.
    if (!console_->Start(why)) {
      LogLine(QStringLiteral("sim"), QStringLiteral("no operator commands on standard input: %1").arg(why));
    }
  }
  return true;
}

}  // namespace pex::sim

namespace pex::sim {

DateTime Simulator::MarketStart() const {
  const DateTime now = SystemClock().Now();
  // Reads the current time once. With --market-start, the given second of the day is placed on the
  // trading day by TradingDayAt.
  return options_.market_start_s >= 0 ? TradingDayAt(now, options_.market_start_s) : MarketStartFor(now);
}

bool Simulator::BuildLiveMarket(QString& error) {
  // The market is built when the market feed plays it live or when the strategy feed is on; a feed
  // that plays a scenario does not read it.
  const bool market_feed_live = options_.market_port != kPortOff && options_.market_scenario.isEmpty();
  if (!market_feed_live && options_.strategy_port == kPortOff) return true;
  LiveMarketOptions market;
  market.seed = options_.seed.value_or(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()));
  // Speed becomes whole seconds per tick, at least 1: a speed of 0.4 gives 1 and 2.6 gives 3.
  market.seconds_per_tick = std::max(1, static_cast<int>(std::lround(options_.speed)));
  market.tick_interval_ms = options_.market_tick_ms;
  market.start = MarketStart();
  if (options_.market_end_s >= 0) {
    // Dates count in days, so floor(start) is that day's midnight; --market-end 16:00 adds
    // 57600/86400, about 0.667. An end at or before the start fails below, because the parser
    // checks this only when --market-start is also given.
    market.end = std::floor(market.start) + options_.market_end_s / 86400.0;
    if (market.end <= market.start) {
      error = QStringLiteral("the market day would end at %1, before its start at %2")
                  .arg(QString::fromStdString(FormatTimeColons(market.end)),
                       QString::fromStdString(FormatTimeColons(market.start)));
      return false;
    }
  }
  live_market_ = new LiveMarket(market, this);
  connect(live_market_, &LiveMarket::DayOver, this, [this] {
    LogLine(QStringLiteral("market"),
            QStringLiteral("day over at %1 after %2 entries and exits; no more lists")
                .arg(QString::fromStdString(FormatTimeColons(live_market_->model().Now())))
                .arg(live_market_->model().events().size()));
  });
  LogLine(QStringLiteral("market"), QStringLiteral("seed %1, speed %2, from %3%4")
                                        .arg(market.seed)
                                        .arg(market.seconds_per_tick)
                                        .arg(QString::fromStdString(FormatTimeColons(market.start)))
                                        .arg(market.end != 0 ? QStringLiteral(" to ") +
                                                                   QString::fromStdString(FormatTimeColons(market.end))
                                                             : QString()));
  return true;
}

bool Simulator::StartMarketFeed(QString& error) {
  if (options_.market_port == kPortOff) return true;
  MarketFeedOptions market;
  market.port = options_.market_port;
  market.scenario_file = options_.market_scenario.toStdString();
  market.fault = options_.market_fault;
  // A scenario plays without a market; otherwise the feed pushes the shared market's lists.
  market_ = live_market_ != nullptr && market.scenario_file.empty()
                ? new MarketFeedServer(market, *live_market_, this)
                : new MarketFeedServer(market, this);
  std::string market_error;
  if (!market_->Start(&market_error)) {
    error = QString::fromStdString(market_error);
    return false;
  }
  PrintListening("market", static_cast<quint16>(market_->port()));
  if (market.fault != FaultMode::kNone) {
    LogLine(QStringLiteral("market"), QStringLiteral("fault: %1").arg(FaultModeName(market.fault)));
  }
  return true;
}

bool Simulator::StartStrategyFeed(QString& error) {
  if (options_.strategy_port == kPortOff) return true;
  StrategyFeedOptions strategy;
  strategy.port = options_.strategy_port;
  strategy.fault = options_.strategy_fault;
  // live_market_ is never null here, because BuildLiveMarket builds it whenever the strategy port
  // is on.
  strategy_ = new StrategyFeedServer(strategy, live_market_->model(), this);
  if (!strategy_->Start(error)) return false;
  PrintListening("strategy", static_cast<quint16>(strategy_->port()));
  if (strategy.fault != FaultMode::kNone) {
    LogLine(QStringLiteral("strategy"), QStringLiteral("fault: %1").arg(FaultModeName(strategy.fault)));
  }
  return true;
}

}  // namespace pex::sim
