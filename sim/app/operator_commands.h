#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace pex::sim {

class AccountService;
class MarketFeedServer;
class MemberStore;
class StrategyFeedServer;

// One line per operator command: the command and what it does, as "help"
// and --help list them.
QStringList OperatorCommandHelp();

// The operator's commands, typed on standard input or sent to the control
// port: help, list, members, forceout <ID>, notice <text>, dropall, quit. Each
// reply is a list of lines whose last one begins with "ok" or "error"; a
// blank line gets no reply.
class OperatorCommands {
 public:
  // `market` and `strategy` may be null: that feed does not run.
  OperatorCommands(AccountService& account, MemberStore& store, std::function<void()> quit,
                   MarketFeedServer* market = nullptr, StrategyFeedServer* strategy = nullptr);

  QStringList Execute(const QString& line);

 private:
  QStringList DropAll();

  AccountService& account_;
  MemberStore& store_;
  std::function<void()> quit_;
  MarketFeedServer* market_;
  StrategyFeedServer* strategy_;
};

}  // namespace pex::sim
