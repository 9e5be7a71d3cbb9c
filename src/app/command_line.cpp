#include "app/command_line.h"

#include <QCommandLineParser>

namespace pex {
namespace {

bool ReadPort(const QString& text, int& port) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

CommandLineOutcome ParseClientCommandLine(const QStringList& arguments, ClientConfig& config,
                                          QString& output) {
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
      QStringLiteral("Address of the account service (default %1).").arg(q(config.account_host)),
      QStringLiteral("host"), q(config.account_host));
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
      QStringLiteral("Address of the strategy feed (default %1).").arg(q(config.strategy_host)),
      QStringLiteral("host"), q(config.strategy_host));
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
  const QCommandLineOption settings_file(
      QStringLiteral("settings"),
      QStringLiteral("Settings file to use (default: KivoSystem/KivoPex.ini in the user's "
                     "config folder)."),
      QStringLiteral("file"));
  parser.addOptions({help, version, account_host, account_port, market_port, strategy_host,
                     strategy_port, web_base, settings_file});

  if (!parser.parse(arguments)) {
    output = parser.errorText();
    return CommandLineOutcome::kExitError;
  }
  if (parser.isSet(help)) {
    output = parser.helpText();
    return CommandLineOutcome::kExitOk;
  }
  if (parser.isSet(version)) {
    output = QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion));
    return CommandLineOutcome::kExitOk;
  }
  if (!ReadPort(parser.value(account_port), config.account_port) ||
      !ReadPort(parser.value(market_port), config.market_port) ||
      !ReadPort(parser.value(strategy_port), config.strategy_port)) {
    output = QStringLiteral("A port must be a number from 1 to 65535.");
    return CommandLineOutcome::kExitError;
  }
  config.account_host = parser.value(account_host).toStdString();
  config.strategy_host = parser.value(strategy_host).toStdString();
  QString base = parser.value(web_base);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  config.web_base = base.toStdString();
  config.settings_file = parser.value(settings_file).toStdString();
  return CommandLineOutcome::kRun;
}

}  // namespace pex
