/*
 * Turns the argument list into ClientConfig and DemoOptions values with QCommandLineParser. Each
 * value option takes its default from the incoming config or demo field, so an option left out
 * rewrites that field with the value it already had. Checks run in a fixed order: parse errors,
 * --help, --version, the three ports, the two addresses, the download time-out, then the demo
 * values. The first failure returns kExitError with a one-line message in output. Nothing is read
 * after --help or --version, which return kExitOk with their text.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

namespace pex {
namespace {

// "host" or "host:port".
bool ReadHostAndPort(const QString& text, std::string& host, int& port);

// Only whole numbers from 1 to 65535 pass; "0", "70000" or "abc" return false and leave port as it
// was.
bool ReadPort(const QString& text, int& port) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

// The split is at the last colon: "srv:8080" gives host "srv" and port 8080, while "srv" sets the
// host and leaves the port untouched. An empty host, as in ":8080", fails, though the port has
// already been written by then.
bool ReadHostAndPort(const QString& text, std::string& host, int& port) {
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon < 0) {
    host = text.toStdString();
    return !host.empty();
  }
  if (!ReadPort(text.mid(colon + 1), port)) return false;
  host = text.left(colon).toStdString();
  return !host.empty();
}

}  // namespace

CommandLineOutcome ParseClientCommandLine(const QStringList& arguments, ClientConfig& config,
                                          DemoOptions& demo, QString& output) {
  // Turns the config's std::string defaults into QStrings for the option texts and default values.
  const auto q = [](const std::string& s) { return QString::fromStdString(s); };
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Kivo Pex: the desktop client of the Kivo stock-signal service."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Print the program's version and exit."));
  const QCommandLineOption account_host(
      QStringLiteral("account-host"),
      QStringLiteral("Address of the account service, optionally with :port (default %1).")
          .arg(q(config.account_host)),
      QStringLiteral("host[:port]"), q(config.account_host));
  const QCommandLineOption account_port(
      QStringLiteral("account-port"),
      QStringLiteral("Port of the account service (default %1).").arg(config.account_port),
      QStringLiteral("port"), QString::number(config.account_port));
  const QCommandLineOption market_port(
      QStringLiteral("market-port"),
      QStringLiteral("Port of the market feed on the chosen server (default %1).")
          .arg(config.market_port),
      QStringLiteral("port"), QString::number(config.market_port));
  const QCommandLineOption strategy_host(
      QStringLiteral("strategy-host"),
      QStringLiteral("Address of the strategy feed, optionally with :port (default %1).")
          .arg(q(config.strategy_host)),
      QStringLiteral("host[:port]"), q(config.strategy_host));
  const QCommandLineOption strategy_port(
      QStringLiteral("strategy-port"),
      QStringLiteral("Port of the strategy feed (default %1).").arg(config.strategy_port),
      QStringLiteral("port"), QString::number(config.strategy_port));
  const QCommandLineOption web_base(
      QStringLiteral("web-base"),
      QStringLiteral("Base address of the maker's web server: version file, setup program and "
                     "help pages (default %1).")
          .arg(q(config.web_base)),
      QStringLiteral("url"), q(config.web_base));
  // This option has no default value, so value() is empty when it is not given, and an empty
  // settings_file makes start-up use the default store.
  const QCommandLineOption settings_file(
      QStringLiteral("settings"),
#ifdef Q_OS_WIN
      QStringLiteral("Settings file to use (default: the registry key "
                     "HKEY_CURRENT_USER\\Software\\KivoSystem\\KivoPex, which takes over the "
                     "values under HKEY_LOCAL_MACHINE\\SOFTWARE\\KivoSystem\\KivoPex while it "
                     "does not exist)."),
#else
      QStringLiteral("Settings file to use (default: KivoSystem/KivoPex.ini in the user's "
                     "config folder)."),
#endif
      QStringLiteral("file"));
  // Also without a default; an empty event_log_folder is filled in at start-up from the user's
  // data folder.
  const QCommandLineOption log_folder(
      QStringLiteral("log-folder"),
      QStringLiteral("Folder of the event log kept on disk, a file per day (default: "
                     "KivoSystem/KivoPex/logs in the user's data folder)."),
      QStringLiteral("folder"));
  const QCommandLineOption timeout(
      QStringLiteral("download-timeout"),
      QStringLiteral("Time-out of the version and setup downloads in milliseconds (default %1).")
          .arg(config.download_timeout_ms),
      QStringLiteral("ms"), QString::number(config.download_timeout_ms));
  // A plain flag: config.reconnect is set to its negation, so reconnection is on unless it is
  // given.
  const QCommandLineOption no_reconnect(
      QStringLiteral("no-reconnect"),
      QStringLiteral("Do not connect again when a connection drops (default: connect again, "
                     "with backoff, and log in again)."));
  const QCommandLineOption auto_connect(
      QStringLiteral("auto-connect"),
      QStringLiteral("Press the connect button once the server list is in (default off)."));
  const QCommandLineOption login_shot(
      QStringLiteral("login-screenshot"),
      QStringLiteral("Save a picture of the login window to this PNG file (default none)."),
      QStringLiteral("file"));
  const QCommandLineOption main_shot(
      QStringLiteral("screenshot"),
      QStringLiteral("Save a picture of the main window to this PNG file (default none)."),
      QStringLiteral("file"));
  // Read later with a bare toInt(), so a value that is not a number gives a delay of 0.
  const QCommandLineOption shot_delay(
      QStringLiteral("screenshot-delay"),
      QStringLiteral("How long the main window runs before its picture, in milliseconds "
                     "(default %1).")
          .arg(demo.main_delay_ms),
      QStringLiteral("ms"), QString::number(demo.main_delay_ms));
  const QCommandLineOption quit_after(
      QStringLiteral("quit-after-screenshot"),
      QStringLiteral("Close the main window once its picture is saved (default off)."));
  const QCommandLineOption simulated_broker(
      QStringLiteral("simulated-broker"),
      QStringLiteral("Put a simulated broker screen of this HTS entry (1 to 10) on the desktop "
                     "the broker link searches, for demos (default none)."),
      QStringLiteral("entry"));
  // These options have no default; they are read only when given, so an unset one leaves its field
  // at -1 or 0, which DemoOptions::active treats as off.
  const QCommandLineOption demo_tab(
      QStringLiteral("tab"), QStringLiteral("Open this tab (0 to 5) once the main window runs (default none)."),
      QStringLiteral("tab"));
  const QCommandLineOption demo_strategy(
      QStringLiteral("choose-strategy"),
      QStringLiteral("Choose this strategy (from 0) once the strategy list is in (default none)."),
      QStringLiteral("index"));
  const QCommandLineOption demo_double_click(
      QStringLiteral("double-click-row"),
      QStringLiteral("Double-click this row of the stock list shortly before the main window's "
                     "picture (default none)."),
      QStringLiteral("row"));
  const QCommandLineOption broker_shot(
      QStringLiteral("broker-screenshot"),
      QStringLiteral("Save a picture of the simulated broker window to this PNG file (default none)."),
      QStringLiteral("file"));
  const QCommandLineOption rows_file(
      QStringLiteral("save-rows"),
      QStringLiteral("Save the stock list's texts (a line per row, tab-separated) to this file "
                     "when the main window's picture is due (default none)."),
      QStringLiteral("file"));
  const QCommandLineOption accept_update(
      QStringLiteral("accept-update"),
      QStringLiteral("Answer yes when a newer version is offered (default: ask)."));
  // The service options first, then those of unattended runs.
  parser.addOptions({help, version, account_host, account_port, market_port, strategy_host,
                     strategy_port, web_base, settings_file, log_folder, timeout, no_reconnect,
                     auto_connect,
                     login_shot,
                     main_shot, shot_delay, quit_after});
  parser.addOptions({simulated_broker, demo_tab, demo_strategy, demo_double_click, broker_shot,
                     rows_file, accept_update});

  // Fails on an unknown option or an option missing its value, with Qt's error text as the
  // message.
  if (!parser.parse(arguments)) {
    output = parser.errorText();
    return CommandLineOutcome::kExitError;
  }
  if (parser.isSet(help)) {
    // Any "<executable_name>" placeholder in the help text is replaced by the program's command
    // name.
    output = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("kivopex"));
    return CommandLineOutcome::kExitOk;
  }
  if (parser.isSet(version)) {
    output = QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion));
    return CommandLineOutcome::kExitOk;
  }
  // The separate port options are read before the addresses so that a port inside an address wins:
  // "--account-port 7000 --account-host h:7100" leaves account_port at 7100.
  if (!ReadPort(parser.value(account_port), config.account_port) ||
      !ReadPort(parser.value(market_port), config.market_port) ||
      !ReadPort(parser.value(strategy_port), config.strategy_port)) {
    output = QStringLiteral("A port must be a number from 1 to 65535.");
    return CommandLineOutcome::kExitError;
  }
  if (!ReadHostAndPort(parser.value(account_host), config.account_host, config.account_port) ||
      !ReadHostAndPort(parser.value(strategy_host), config.strategy_host,
                       config.strategy_port)) {
    output = QStringLiteral("An address must be HOST or HOST:PORT.");
    return CommandLineOutcome::kExitError;
  }
  // Zero is accepted; a negative or non-numeric time-out is rejected.
  bool ok = false;
  config.download_timeout_ms = parser.value(timeout).toInt(&ok);
  if (!ok || config.download_timeout_ms < 0) {
    output = QStringLiteral("The download time-out must be a number of milliseconds.");
    return CommandLineOutcome::kExitError;
  }
  config.reconnect = !parser.isSet(no_reconnect);
  demo.auto_connect = parser.isSet(auto_connect);
  demo.login_screenshot = parser.value(login_shot);
  demo.main_screenshot = parser.value(main_shot);
  demo.main_delay_ms = parser.value(shot_delay).toInt();
  demo.quit_after_screenshot = parser.isSet(quit_after);
  // Returns true for an unset option. For a set one it writes the parsed value even when out of
  // range, then reports whether it parsed and lies within low..high.
  const auto read_int = [&](const QCommandLineOption& option, int low, int high, int& out) {
    if (!parser.isSet(option)) return true;
    bool fine = false;
    out = parser.value(option).toInt(&fine);
    return fine && out >= low && out <= high;
  };
  // The checks stop at the first bad option, so the message names all three ranges. For example,
  // "--tab 6" fails here.
  if (!read_int(demo_tab, 0, 5, demo.tab) || !read_int(demo_strategy, 0, 99, demo.strategy) ||
      !read_int(demo_double_click, 1, 60, demo.double_click_row)) {
    output = QStringLiteral("--tab takes 0 to 5, --choose-strategy 0 to 99, --double-click-row 1 to 60.");
    return CommandLineOutcome::kExitError;
  }
  demo.broker_screenshot = parser.value(broker_shot);
  demo.rows_file = parser.value(rows_file);
  demo.accept_update = parser.isSet(accept_update);
  // Reuses ok from the time-out check; it is overwritten by this toInt before it is read.
  if (parser.isSet(simulated_broker)) {
    demo.simulated_broker = parser.value(simulated_broker).toInt(&ok);
    if (!ok || demo.simulated_broker < 1 || demo.simulated_broker > 10) {
      output = QStringLiteral("--simulated-broker must be a number from 1 to 10.");
      return CommandLineOutcome::kExitError;
    }
  }
  QString base = parser.value(web_base);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  config.web_base = base.toStdString();
  config.settings_file = parser.value(settings_file).toStdString();
  config.event_log_folder = parser.value(log_folder).toStdString();
  return CommandLineOutcome::kRun;
}

}  // namespace pex
