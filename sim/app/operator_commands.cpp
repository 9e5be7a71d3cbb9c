/*
 * Splits one operator line into a command and an argument, then carries the command out against
 * the account service, the member store and, when present, the two feed servers. Each branch of
 * Execute returns its whole reply, ending in an "ok" or "error" line. DropAll gathers one line per
 * service plus a total. For quit, the callback is only invoked, and "ok stopping" still returns to
 * the caller afterwards.
 */
#include "sim/app/operator_commands.h"

#include <utility>

#include "sim/account/account_service.h"
#include "sim/account/member_store.h"
#include "sim/market/market_feed_server.h"
#include "sim/strategy/strategy_feed_server.h"

namespace pex::sim {
namespace {

const QStringList kCommandHelp = {
    QStringLiteral("help              list the commands"),
    QStringLiteral("list              members logged in, with their connections"),
    QStringLiteral("members           registered members"),
    QStringLiteral("forceout <ID>     send FORCEOUT to the member's clients and end their login"),
    QStringLiteral("notice <text>     change the notice sent with the server list"),
    QStringLiteral("dropall           close every client connection; the services keep listening"),
    QStringLiteral("quit              stop the simulator"),
};

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Connections(1) gives "1 connection"; Connections(0) and Connections(3) take the plural.
QString Connections(int count) {
  return QStringLiteral("%1 connection%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

QStringList OperatorCommandHelp() { return kCommandHelp; }

OperatorCommands::OperatorCommands(AccountService& account, MemberStore& store,
                                   std::function<void()> quit, MarketFeedServer* market,
                                   StrategyFeedServer* strategy)
    : account_(account),
      store_(store),
      quit_(std::move(quit)),
      market_(market),
      strategy_(strategy) {}

QStringList OperatorCommands::Execute(const QString& line) {
  // Trimming also removes the carriage return left by clients that end lines with CRLF.
  const QString text = line.trimmed();
  if (text.isEmpty()) return {};
  // Only the first space splits. "forceout  demo " gives command "forceout" and, after trimming,
  // argument "demo". A tab is no separator, so "list" followed by a tab and more text is an
  // unknown command. The command is lower-cased; the argument is kept as typed.
  const qsizetype blank = text.indexOf(QLatin1Char(' '));
  const QString command = (blank < 0 ? text : text.left(blank)).toLower();
  const QString argument = blank < 0 ? QString() : text.mid(blank + 1).trimmed();

  if (command == QStringLiteral("help")) {
    QStringList reply = kCommandHelp;
    reply << QStringLiteral("ok");
    return reply;
  }
  if (command == QStringLiteral("list")) {
    QStringList reply;
    const std::vector<Session> sessions = account_.desk().Sessions();
    for (const Session& s : sessions) {
      reply << QStringLiteral("session %1 server %2 from %3")
                   .arg(Q(s.user_id), Q(s.server_no), Q(s.peer));
    }
    // The count line is added even when nobody is logged in: "ok 0 logged in".
    reply << QStringLiteral("ok %1 logged in").arg(sessions.size());
    return reply;
  }
  if (command == QStringLiteral("members")) {
    QStringList reply;
    const std::vector<Member> members = store_.List();
    // List returns an empty vector both for an empty table and for a failure, so last_error()
    // decides which reply to give.
    if (members.empty() && !store_.last_error().empty()) {
      return {QStringLiteral("error member store: %1").arg(Q(store_.last_error()))};
    }
    for (const Member& m : members) {
      reply << QStringLiteral("member %1 name %2 phone %3 registered %4%5")
                   .arg(Q(m.user_id), Q(m.name), Q(m.phone), Q(m.registered_at),
                        m.password_is_temporary ? QStringLiteral(" (temporary password)")
                                                : QString());
    }
    reply << QStringLiteral("ok %1 members").arg(members.size());
    return reply;
  }
  if (command == QStringLiteral("forceout")) {
    if (argument.isEmpty()) return {QStringLiteral("error usage: forceout <ID>")};
    // ForceOut returns how many connections were told; zero is reported as the member not being
    // logged in.
    const int told = account_.ForceOut(argument);
    if (told == 0) return {QStringLiteral("error %1 is not logged in").arg(argument)};
    // The two-argument arg fills %2 and %3 at once: 2 connections of demo gives "ok FORCEOUT sent
    // to 2 connections of demo".
    return {QStringLiteral("ok FORCEOUT sent to %1 connection%2 of %3")
                .arg(told)
                .arg(told == 1 ? QString() : QStringLiteral("s"), argument)};
  }
  if (command == QStringLiteral("notice")) {
    if (argument.isEmpty()) return {QStringLiteral("error usage: notice <text>")};
    // The argument reaches the desk as UTF-8 text.
    account_.desk().SetNotice(argument.toStdString());
    return {QStringLiteral("ok notice changed; clients see it with their next server list")};
  }
  if (command == QStringLiteral("dropall")) {
    if (!argument.isEmpty()) return {QStringLiteral("error usage: dropall (it takes no argument)")};
    return DropAll();
  }
  if (command == QStringLiteral("quit")) {
    // quit_ runs before the reply is returned, so the caller must still be able to send the reply
    // afterwards.
    quit_();
    return {QStringLiteral("ok stopping")};
  }
  return {QStringLiteral("error unknown command \"%1\"; type help").arg(command)};
}

QStringList OperatorCommands::DropAll() {
  QStringList reply;
  int total = 0;
  // The lambda appends one line per service and adds to total; a service that is not running adds
  // nothing to total.
  const auto report = [&](const char* service, int dropped) {
    reply << QStringLiteral("%1: %2 closed").arg(QLatin1String(service), Connections(dropped));
    total += dropped;
  };
  report("account", account_.DropClients());
  if (market_) {
    report("market", market_->DropClients());
  } else {
    reply << QStringLiteral("market: not running");
  }
  if (strategy_) {
    report("strategy", strategy_->DropClients());
  } else {
    reply << QStringLiteral("strategy: not running");
  }
  reply << QStringLiteral("ok %1 dropped; the services keep listening").arg(Connections(total));
  return reply;
}

}  // namespace pex::sim
