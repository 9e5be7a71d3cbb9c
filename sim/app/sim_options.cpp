/*
 * Turns the simulator's command line into SimOptions, or into the help text. Each option's default
 * is the text of the value already in options, so an option left unset is parsed back from that
 * text through the same checks as a typed one. Parsing stops at the first bad value and leaves a
 * message in output; options may then already hold the values read before that point. The --help
 * text is built from the parser's own help, the operator command list and the fault mode help,
 * filled into kMoreHelp.
 */
#include "sim/app/sim_options.h"

#include <QCommandLineParser>
#include <QDir>

#include "sim/app/operator_commands.h"

namespace pex::sim {
namespace {

// %1 takes the command list and %2 the fault mode help. Both are filled by one two-argument arg
// call, so a percent sign inside either text is not expanded again.
const char kMoreHelp[] = R"(
Standard output carries one line per service once it listens, e.g.
  account 127.0.0.1:9990
  web 127.0.0.1:8080
  control 127.0.0.1:40123   (only with --control-port)
followed by the replies to operator commands. The event log (logins,
registrations, the temporary passwords that the real service would send by
SMS, web requests) goes to standard error.

Operator commands, one per line, on standard input (when it is a terminal in
the foreground, a pipe or a file) and on the control port (a TCP connection to
127.0.0.1, any number of commands per connection):
%1
Each reply ends with one line that begins with "ok" or "error".

Demo member: ID demo, password demo1234 (created with the member database).

Fault modes (--market-fault, --strategy-fault, --account-fault), for trying
the client against a broken service; a port that refuses still prints its line:
%2)";

// Writes value only when the text is a number within low..high, both ends included. An empty or
// non-numeric text fails and leaves value untouched.
bool ReadInt(const QString& text, int low, int high, int& value) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < low || v > high) return false;
  value = v;
  return true;
}

// A port: 0 to 65535, or "off" where the service may be left off.
bool ReadPort(const QString& text, bool may_be_off, int& port) {
  // "off" is taken only where may_be_off is set. Elsewhere it reaches ReadInt and fails as a
  // number.
  if (may_be_off && text == QStringLiteral("off")) {
    port = kPortOff;
    return true;
  }
  return ReadInt(text, 0, 65535, port);
}

// "HH:MM" or "HH:MM:SS" as a second of the day.
bool ReadTimeOfDay(const QString& text, int& second) {
  // "09:30" gives 9*3600 + 30*60 = 34200, and "9:30:15" adds 15 seconds. One part or four parts
  // fail, and so do 24:00 and 09:60.
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() < 2 || parts.size() > 3) return false;
  int h = 0, m = 0, sec = 0;
  if (!ReadInt(parts[0], 0, 23, h) || !ReadInt(parts[1], 0, 59, m)) return false;
  if (parts.size() == 3 && !ReadInt(parts[2], 0, 59, sec)) return false;
  second = h * 3600 + m * 60 + sec;
  return true;
}

// kPortOff prints as "off", so an off port used as a default text can be parsed back by ReadPort.
QString PortText(int port) {
  return port == kPortOff ? QStringLiteral("off") : QString::number(port);
}

}  // namespace

QString SimOptions::MemberDbPath() const {
  // An explicit file wins. Otherwise a data_dir of sim-data gives sim-data/members.db.
  if (!member_db.isEmpty()) return member_db;
  return QDir(data_dir).filePath(QStringLiteral("members.db"));
}

SimCommandLineOutcome ParseSimCommandLine(const QStringList& arguments, SimOptions& options,
                                          QString& output) {
  // Builds a port option whose help text and default value both come from PortText, so the default
  // shown in the help is the one that will be parsed.
  const auto port_option = [](const char* name, const char* what, int port) {
    return QCommandLineOption(QString::fromLatin1(name),
                              QStringLiteral("%1 (default %2; 0: a free port).")
                                  .arg(QString::fromUtf8(what), PortText(port)),
                              QStringLiteral("port"), PortText(port));
  };
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "kivopex-sim: the Kivo Pex service on this machine (account service, market feed,\n"
      "strategy feed and the maker's web server), all on 127.0.0.1, for demos and tests."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption account_port =
      port_option("account-port", "Port of the account service", options.account_port);
  const QCommandLineOption web_port =
      port_option("web-port", "Port of the maker's web server", options.web_port);
  const QCommandLineOption market_port =
      port_option("market-port", "Port of the market feed", options.market_port);
  const QCommandLineOption strategy_port =
      port_option("strategy-port", "Port of the strategy feed", options.strategy_port);
  const QCommandLineOption control_port(
      QStringLiteral("control-port"),
      QStringLiteral("Port for operator commands over TCP (default off; 0: a free port)."),
      QStringLiteral("port"), PortText(options.control_port));
  const QCommandLineOption data_dir(
      QStringLiteral("data-dir"),
      QStringLiteral("Folder for the simulator's files, created if missing (default %1).")
          .arg(options.data_dir),
      QStringLiteral("dir"), options.data_dir);
  const QCommandLineOption member_db(
      QStringLiteral("member-db"),
      QStringLiteral("Member database file, created on first use (default members.db in the "
                     "data folder)."),
      QStringLiteral("file"));
  const QCommandLineOption servers(
      QStringLiteral("servers"),
      QStringLiteral("Number of servers in the server list, 0 to 5 (default %1).")
          .arg(options.servers),
      QStringLiteral("n"), QString::number(options.servers));
  const QCommandLineOption notice(
      QStringLiteral("notice"),
      QStringLiteral("Notice sent with the server list, at most 200 bytes in CP949 "
                     "(default: a welcome with the demo login)."),
      QStringLiteral("text"), options.notice);
  const QCommandLineOption drop_account(
      QStringLiteral("account-drop-connections"),
      QStringLiteral("Fault: the account service closes every connection at once (default off)."));
  const QCommandLineOption version(
      QStringLiteral("version-file-version"),
      QStringLiteral("Version in the first line of /exe/VersionInfo.txt (default %1).")
          .arg(options.published_version),
      QStringLiteral("v"), options.published_version);
  const QCommandLineOption setup_program(
      QStringLiteral("setup-program"),
      QStringLiteral("Serve this file as the setup program, e.g. the Windows installer "
                     "KivoPexSetup.exe (default: a small stand-in that installs nothing)."),
      QStringLiteral("file"));
  const QCommandLineOption web_delay(
      QStringLiteral("web-delay-ms"),
      QStringLiteral("Fault: the web server waits this long before each answer (default %1).")
          .arg(options.web_delay_ms),
      QStringLiteral("ms"), QString::number(options.web_delay_ms));
  const QCommandLineOption web_status(
      QStringLiteral("web-status"),
      QStringLiteral("Fault: the web server answers every request with this HTTP status, "
                     "400 to 599 (default: serve the files)."),
      QStringLiteral("code"));
  const QCommandLineOption seed(
      QStringLiteral("seed"),
      QStringLiteral("Seed of the market model (default: a new seed each run)."),
      QStringLiteral("n"));
  const QCommandLineOption speed(
      QStringLiteral("speed"),
      QStringLiteral("Speed of the market model against the clock, above 0 (default %1).")
          .arg(options.speed),
      QStringLiteral("factor"), QString::number(options.speed));
  const QCommandLineOption market_scenario(
      QStringLiteral("market-scenario"),
      QStringLiteral("Play this scripted list of market records to each client instead of "
                     "the live market (default: the live market)."),
      QStringLiteral("file"));
  const QCommandLineOption market_tick(
      QStringLiteral("market-tick-ms"),
      QStringLiteral("Real time between two pushes of the market lists, in milliseconds "
                     "(default %1).")
          .arg(options.market_tick_ms),
      QStringLiteral("ms"), QString::number(options.market_tick_ms));
  const QCommandLineOption market_start(
      QStringLiteral("market-start"),
      QStringLiteral("Start the market clock at this time of the trading day, HH:MM (default: "
                     "now during trading hours, otherwise 11:00 of the next trading day)."),
      QStringLiteral("time"));
  const QCommandLineOption market_end(
      QStringLiteral("market-end"),
      QStringLiteral("End the market day at this time, HH:MM, also after the 15:30 close: the "
                     "lists keep coming until then and stop there (default: no end)."),
      QStringLiteral("time"));
  // Each fault option lists only the modes its service offers, and it defaults to none.
  const auto fault_option = [](const char* name, const char* what, FaultService service) {
    return QCommandLineOption(
        QString::fromLatin1(name),
        QStringLiteral("Fault: %1 misbehaves in this way, one of %2 (default none; see below).")
            .arg(QString::fromLatin1(what), FaultModeList(service)),
        QStringLiteral("mode"), QStringLiteral("none"));
  };
  const QCommandLineOption market_fault =
      fault_option("market-fault", "the market feed", FaultService::kMarket);
  const QCommandLineOption strategy_fault =
      fault_option("strategy-fault", "the strategy feed", FaultService::kStrategy);
  const QCommandLineOption account_fault =
      fault_option("account-fault", "the account service", FaultService::kAccount);
  const QCommandLineOption no_console(
      QStringLiteral("no-console"),
      QStringLiteral("Do not read operator commands from standard input (default: read them)."));
  const QCommandLineOption exit_after(
      QStringLiteral("exit-after"),
      QStringLiteral("Stop by itself after this many seconds (default 0: run until stopped)."),
      QStringLiteral("seconds"), QString::number(options.exit_after_s));
  // Options that are not added here are not recognised on the command line.
  parser.addOptions({help, account_port, web_port, market_port, strategy_port, control_port,
                     data_dir, member_db, servers, notice, drop_account, version, setup_program, web_delay,
                     web_status, seed, speed, market_scenario, market_tick, market_start,
                     market_end, market_fault, strategy_fault, account_fault, no_console,
                     exit_after});

  // Unknown options, and options missing their value, end here with the parser's own message.
  if (!parser.parse(arguments)) {
    output = parser.errorText();
    return SimCommandLineOutcome::kExitError;
  }
  // Any bare word, such as a value given without its option, is refused, and the message names the
  // first one.
  if (!parser.positionalArguments().isEmpty()) {
    output = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
    return SimCommandLineOutcome::kExitError;
  }
  // Help is answered before any value is checked, so --help works even when other values are bad.
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    // The usage line names the program, wherever it was started from.
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: kivopex-sim [options]"));
    QStringList commands;
    // Each command is indented by two spaces under its heading in kMoreHelp.
    for (const QString& line : OperatorCommandHelp()) commands << QStringLiteral("  ") + line;
    output = text +
             QString::fromUtf8(kMoreHelp).arg(commands.join(QLatin1Char('\n')), FaultModeHelp());
    return SimCommandLineOutcome::kExitOk;
  }

  // Sets the message and returns kExitError, so each check below fails in a single return.
  const auto fail = [&output](const QString& message) {
    output = message;
    return SimCommandLineOutcome::kExitError;
  };
  // The || chain stops at the first bad port. ReadInt writes only on success, so the fields before
  // that port hold their new values and the rest keep their defaults.
  if (!ReadPort(parser.value(account_port), false, options.account_port) ||
      !ReadPort(parser.value(web_port), false, options.web_port) ||
      !ReadPort(parser.value(market_port), false, options.market_port) ||
      !ReadPort(parser.value(strategy_port), false, options.strategy_port) ||
      !ReadPort(parser.value(control_port), true, options.control_port)) {
    return fail(QStringLiteral("A port must be a number from 0 to 65535 (--control-port may be "
                               "\"off\")."));
  }
  if (!ReadInt(parser.value(servers), 0, kMaxServers, options.servers)) {
    return fail(QStringLiteral("--servers must be a number from 0 to 5."));
  }
  // Allows up to ten minutes of delay for each answer.
  if (!ReadInt(parser.value(web_delay), 0, 600000, options.web_delay_ms)) {
    return fail(QStringLiteral("--web-delay-ms must be a number from 0 to 600000."));
  }
  // Without --web-status the field keeps 0, which means the files are served.
  if (parser.isSet(web_status) && !ReadInt(parser.value(web_status), 400, 599, options.web_status)) {
    return fail(QStringLiteral("--web-status must be an HTTP status from 400 to 599."));
  }
  // The upper bound is one week, 604800 seconds.
  if (!ReadInt(parser.value(exit_after), 0, 7 * 24 * 3600, options.exit_after_s)) {
    return fail(QStringLiteral("--exit-after must be a number of seconds, 0 or more."));
  }
  // When the option is unset, seed stays empty and the simulator then takes a seed from the clock.
  if (parser.isSet(seed)) {
    bool ok = false;
    // Any whole number that fits in 64 bits is accepted, 0 included.
    const quint64 value = parser.value(seed).toULongLong(&ok);
    if (!ok) return fail(QStringLiteral("--seed must be a whole number, 0 or more."));
    options.seed = value;
  }
  bool speed_ok = false;
  const double speed_value = parser.value(speed).toDouble(&speed_ok);
  // Written as !(x > 0) so that a NaN also fails, since every comparison with NaN is false.
  if (!speed_ok || !(speed_value > 0) || speed_value > 10000) {
    return fail(QStringLiteral("--speed must be a number above 0 (at most 10000)."));
  }
  // Stored as given; the simulator later rounds it to whole seconds per tick.
  options.speed = speed_value;
  // An empty value keeps the live market in use.
  options.market_scenario = parser.value(market_scenario);
  bool tick_ok = false;
  options.market_tick_ms = parser.value(market_tick).toInt(&tick_ok);
  // Allows from 10 ms to 60 s between two pushes.
  if (!tick_ok || options.market_tick_ms < 10 || options.market_tick_ms > 60000) {
    return fail(QStringLiteral("--market-tick-ms must be a number from 10 to 60000."));
  }
  // Without the option the field stays -1, which later means the default start.
  if (parser.isSet(market_start) && !ReadTimeOfDay(parser.value(market_start), options.market_start_s)) {
    return fail(QStringLiteral("--market-start must be a time of day, HH:MM."));
  }
  if (parser.isSet(market_end) && !ReadTimeOfDay(parser.value(market_end), options.market_end_s)) {
    return fail(QStringLiteral("--market-end must be a time of day, HH:MM."));
  }
  // The two times are compared only when both are set. A 10:00 start (36000) with a 09:30 end
  // (34200) fails, and so does an end equal to the start.
  if (options.market_start_s >= 0 && options.market_end_s >= 0 &&
      options.market_end_s <= options.market_start_s) {
    return fail(QStringLiteral("--market-end must come after --market-start."));
  }
  // Binds each fault option, by reference, to its service and to the options field it fills, so a
  // single loop parses all three.
  struct FaultChoice {
    const QCommandLineOption& option;
    FaultService service;
    FaultMode& mode;
  };
  for (const FaultChoice& choice : {FaultChoice{market_fault, FaultService::kMarket, options.market_fault},
                                    FaultChoice{strategy_fault, FaultService::kStrategy, options.strategy_fault},
                                    FaultChoice{account_fault, FaultService::kAccount, options.account_fault}}) {
    // An unset option reads as its default, none.
    const std::optional<FaultMode> mode = ParseFaultMode(parser.value(choice.option), choice.service);
    if (!mode) {
      // For example: "--account-fault must be one of: none, drop, garbage, drip, long-strings,
      // refuse, silent."
      return fail(QStringLiteral("--%1 must be one of: none, %2.")
                      .arg(choice.option.names().constFirst(), FaultModeList(choice.service)));
    }
    choice.mode = *mode;
  }
  // A scenario plays without a live market. Beside none, only refuse and silent are allowed with
  // it, since these two act on connections rather than on records.
  if (parser.isSet(market_scenario) && options.market_fault != FaultMode::kNone &&
      options.market_fault != FaultMode::kRefuse && options.market_fault != FaultMode::kSilent) {
    return fail(QStringLiteral("A scenario plays as written: with --market-scenario, --market-fault "
                               "may only be refuse or silent."));
  }
  // Taken as given: blanks around it, or an empty line, try the client's update check.
  options.published_version = parser.value(version);
  // An empty path means no file is read for the setup program.
  options.setup_program = parser.value(setup_program);
  options.data_dir = parser.value(data_dir);
  // When left unset, member_db keeps the value options held on entry (empty by default), and
  // MemberDbPath then falls back to data_dir.
  if (parser.isSet(member_db)) options.member_db = parser.value(member_db);
  options.notice = parser.value(notice);
  options.drop_account_connections = parser.isSet(drop_account);
  // --no-console turns off standard input only; the control port is governed by --control-port
  // alone.
  options.console = !parser.isSet(no_console);
  return SimCommandLineOutcome::kRun;
}

}  // namespace pex::sim
