#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "sim/account/server_directory.h"
#include "sim/common/fault_mode.h"
#include "core/client_config.h"
#include "sim/web/web_content.h"

namespace pex::sim {

inline constexpr int kDefaultWebPort = 8080;
// A port option with this value leaves that service off.
inline constexpr int kPortOff = -1;

// Everything the command line sets. Port 0 asks for a free port.
struct SimOptions {
  int account_port = kAccountPort;
  int web_port = kDefaultWebPort;
  int market_port = kMarketPort;      // kept for the market feed
  int strategy_port = kStrategyPort;  // kept for the strategy feed
  int control_port = kPortOff;        // operator commands over TCP; off unless asked for

  QString data_dir = QStringLiteral("sim-data");
  QString member_db;  // empty: members.db in data_dir

  int servers = kDefaultServerCount;
  QString notice = QString::fromUtf8(kDefaultNotice);
  bool drop_account_connections = false;

  QString published_version = QString::fromLatin1(kDefaultPublishedVersion);
  QString setup_program;  // a file to serve as the setup program; empty: a stand-in
  int web_delay_ms = 0;
  int web_status = 0;  // 0: serve normally

  std::optional<quint64> seed;  // for the market model; unset: a new seed each run
  double speed = 1.0;           // market model time against the wall clock
  QString market_scenario;      // set: play this script instead of the live market
  int market_tick_ms = 1000;    // real time between two pushes of the market lists
  int market_start_s = -1;      // second of the day the market clock starts at; -1: the default
  int market_end_s = -1;        // second of the day the market day ends at; -1: no end

  // Faults for trying the client against a broken service.
  FaultMode market_fault = FaultMode::kNone;
  FaultMode strategy_fault = FaultMode::kNone;
  FaultMode account_fault = FaultMode::kNone;

  bool console = true;     // read operator commands from standard input
  int exit_after_s = 0;    // stop by itself after this many seconds (0: run until stopped)

  // The member database file: member_db, or members.db in data_dir.
  QString MemberDbPath() const;
};

enum class SimCommandLineOutcome { kRun, kExitOk, kExitError };

// Reads the simulator's options into `options` (which holds the defaults on
// entry). --help leaves its text in `output` and asks to exit; a bad option or
// value leaves an error message there.
SimCommandLineOutcome ParseSimCommandLine(const QStringList& arguments, SimOptions& options,
                                          QString& output);

}  // namespace pex::sim
