#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/account/account_record.h"
#include "sim/account/member_store.h"

namespace pex::sim {

// A client connection of the account service, numbered by the service.
using ConnectionId = std::uint64_t;

// A record to write to one connection.
struct Outgoing {
  ConnectionId to = 0;
  AccountRecord record;
};

// What handling one event produced: records to send, in order, and lines for
// the simulator's log (UTF-8).
struct DeskOutcome {
  std::vector<Outgoing> sends;
  std::vector<std::string> log;
};

// A connection on which a member is logged in.
struct Session {
  ConnectionId connection = 0;
  std::string user_id;    // as registered (UTF-8)
  std::string server_no;  // as the login request gave it
  std::string peer;       // "address:port"
};

// The reply code sent to a request that no defined code fits (an empty ID,
// name or new password, a phone number with fewer than 10 digits). Clients
// ignore codes they do not know, so nothing changes on their side.
inline constexpr std::string_view kInvalidRequestCode = "99";

inline constexpr const char* kDemoUserId = "demo";
inline constexpr const char* kDemoPassword = "demo1234";
inline constexpr const char* kDemoName = "홍길동";
inline constexpr const char* kDemoPhone = "01012345678";

// Adds the demo member unless a member with its ID exists already (its
// password may have been changed since: that change is kept).
void SeedDemoMember(MemberStore& store);

// A random temporary password of 8 letters and digits, without the easily
// confused ones (0, O, 1, l, I).
std::string MakeTemporaryPassword();

// The account service's decisions, without sockets: answers each request
// record from the member store and keeps track of who is logged in on which
// connection, so that a second login with the same ID, or the operator, can
// force a member out.
//
// Wire text is CP949; the store and the log get UTF-8. User IDs are trimmed
// and matched without regard to ASCII case; passwords are taken exactly as
// sent, blanks included. A record of an unknown type gets no reply.
class AccountDesk {
 public:
  using PasswordMaker = std::function<std::string()>;

  AccountDesk(MemberStore& store, ServerList servers,
              PasswordMaker make_password = MakeTemporaryPassword);

  void Connected(ConnectionId id, std::string peer);
  // Forgets the connection and any login on it.
  DeskOutcome Disconnected(ConnectionId id);
  // Answers one whole 570-byte record received on `from`. A record from a
  // connection that is not open (see Connected, Disconnected) changes nothing
  // and gets no reply.
  DeskOutcome Handle(ConnectionId from, std::span<const std::uint8_t> record);
  // Sends "FORCEOUT" to every connection on which `user_id` is logged in and
  // ends those logins. No sends when the member is not logged in.
  DeskOutcome ForceOut(std::string_view user_id);

  // Logins in connection order.
  std::vector<Session> Sessions() const;
  void SetNotice(std::string_view notice_utf8);
  const ServerList& servers() const { return servers_; }

 private:
  struct Connection {
    std::string peer;
    bool logged_in = false;
    Session session;
  };

  DeskOutcome SendServerList(ConnectionId from);
  DeskOutcome Login(ConnectionId from, const AccountRequest& request);
  DeskOutcome ChangePassword(ConnectionId from, const AccountRequest& request);
  DeskOutcome Register(ConnectionId from, const AccountRequest& request);
  DeskOutcome ResetPassword(ConnectionId from, const AccountRequest& request);
  std::string Who(ConnectionId id) const;

  MemberStore& store_;
  ServerList servers_;
  PasswordMaker make_password_;
  std::map<ConnectionId, Connection> connections_;
};

}  // namespace pex::sim
