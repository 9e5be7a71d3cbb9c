#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace pex::sim {

class AccountService;
class MemberStore;

// The operator's commands, typed on standard input or sent to the control
// port: help, list, members, forceout <ID>, notice <text>, quit. Each reply is
// a list of lines whose last one begins with "ok" or "error"; a blank line
// gets no reply.
class OperatorCommands {
 public:
  OperatorCommands(AccountService& account, MemberStore& store, std::function<void()> quit);

  QStringList Execute(const QString& line);

 private:
  AccountService& account_;
  MemberStore& store_;
  std::function<void()> quit_;
};

}  // namespace pex::sim
