/*
 * Decides the account service's answers without sockets: Handle decodes one record, drops it
 * unless its connection was announced with Connected and not yet removed by Disconnected, and
 * passes it by type to the server-list, login, password-change, registration or reset handler.
 * Each handler returns a DeskOutcome of records to send and log lines, and the caller carries them
 * out. Members live in the MemberStore, and logins live in connections_. Login marks its
 * connection and clears the flag on the member's other connections; ForceOut and Disconnected also
 * end logins. A store error yields a log line and no reply.
 */
#include "sim/account/account_desk.h"

#include <algorithm>
#include <utility>

#include <QRandomGenerator>

#include "sim/account/server_directory.h"
#include "core/cp949.h"
#include "core/text.h"

namespace pex::sim {
namespace {

// The wire's CP949 text as UTF-8, trimmed (IDs and names).
std::string TrimmedText(std::string_view cp949) { return Trim(Cp949ToUtf8(cp949)); }

// Only the bytes A to Z are lowered and every other byte, each byte of a multi-byte UTF-8 letter
// included, is copied as is, so "Demo" matches "DEMO" but non-ASCII letters must match exactly.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return lower;
}

bool SameUser(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

// 010-1234-5678 or 011-123-4567, as a phone shows it.
std::string FormatPhone(const std::string& digits) {
  // 11 digits split 3-4-4 and 10 digits 3-3-4, e.g. "0111234567" gives "011-123-4567"; any other
  // length, such as 12 digits, which Register accepts, comes back unchanged.
  if (digits.size() == 11) return digits.substr(0, 3) + "-" + digits.substr(3, 4) + "-" + digits.substr(7);
  if (digits.size() == 10) return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
  return digits;
}

// The text message that the real service would send; here it goes to the log.
std::string SmsLine(const std::string& phone_digits, const std::string& password) {
  // The line carries the formatted phone number and the whole password, so the log is where a new
  // or reset temporary password can be read.
  return "SMS to " + FormatPhone(phone_digits) + ": [KIVO] 임시 비밀번호는 " + password +
         " 입니다. 로그인 후 비밀번호를 변경하세요.";
}

// A message type as it can be printed in the log.
std::string PrintableType(const ShortString& type) {
  std::string text;
  // Each byte outside printable ASCII (0x20 to 0x7E) becomes '?', one for one, so control or CP949
  // bytes in a type field cannot break the log line.
  for (char c : type.text) text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  return text;
}

bool TypeIs(const ShortString& type, std::string_view tag) { return type == ShortString::Of(tag); }

}  // namespace

void SeedDemoMember(MemberStore& store) {
  // A member already stored under the demo ID is left alone, so calling this again never resets
  // it.
  if (store.Find(kDemoUserId)) return;
  store.Register(kDemoUserId, kDemoName, kDemoPhone, kDemoPassword, false);
}

std::string MakeTemporaryPassword() {
  static constexpr std::string_view kAlphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string password;
  for (int i = 0; i < 8; ++i) {
    // The alphabet has 56 characters (no l, o, I, O, 0 or 1), and bounded(56) gives an index from
    // 0 to 55 from the system generator, so each of the 8 characters is one of the 56 with equal
    // chance.
    password.push_back(kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(kAlphabet.size()))]);
  }
  return password;
}

// The store is held by reference and must outlive the desk; make_password can be any maker, e.g.
// one returning a fixed text.
AccountDesk::AccountDesk(MemberStore& store, ServerList servers, PasswordMaker make_password)
    : store_(store), servers_(std::move(servers)), make_password_(std::move(make_password)) {}

void AccountDesk::Connected(ConnectionId id, std::string peer) {
  // operator[] adds the entry for a new ID; announcing an existing ID only replaces its peer and
  // keeps any login on it.
  connections_[id].peer = std::move(peer);
}

DeskOutcome AccountDesk::Disconnected(ConnectionId id) {
  DeskOutcome out;
  const auto it = connections_.find(id);
  // An unknown or already removed ID gives an empty outcome, so a second Disconnected changes
  // nothing.
  if (it == connections_.end()) return out;
  if (it->second.logged_in) {
    // Who runs before the erase below; after it, the line could only name "connection N" instead
    // of the peer.
    out.log.push_back(it->second.session.user_id + " logged out: connection from " + Who(id) +
                      " closed");
  }
  connections_.erase(it);
  return out;
}

std::string AccountDesk::Who(ConnectionId id) const {
  const auto it = connections_.find(id);
  if (it == connections_.end() || it->second.peer.empty()) return "connection " + std::to_string(id);
  return it->second.peer;
}

void AccountDesk::SetNotice(std::string_view notice_utf8) {
  servers_.notice = NoticeText(notice_utf8);
}

DeskOutcome AccountDesk::Handle(ConnectionId from, std::span<const std::uint8_t> record) {
  // Decoded before the open check so that even an ignored record can name its type in the log.
  const AccountRequest request = DecodeAccountRequest(record);
  if (!connections_.contains(from)) {
    // Closed (or never announced): a login here would be a session nobody
    // holds, which a later login of the member would try to force out.
    DeskOutcome out;
    out.log.push_back("ignored a \"" + PrintableType(request.type) + "\" record from connection " +
                      std::to_string(from) + ", which is not open");
    return out;
  }
  // The first matching tag wins; no match leaves only a log line and sends nothing.
  if (TypeIs(request.type, kServerListRequest)) return SendServerList(from);
  if (TypeIs(request.type, kLoginMessage)) return Login(from, request);
  if (TypeIs(request.type, kChangePasswordMessage)) return ChangePassword(from, request);
  if (TypeIs(request.type, kEntryMessage)) return Register(from, request);
  if (TypeIs(request.type, kInitPasswordMessage)) return ResetPassword(from, request);
  DeskOutcome out;
  out.log.push_back("ignored a record of unknown type \"" + PrintableType(request.type) +
                    "\" from " + Who(from));
  return out;
}

DeskOutcome AccountDesk::SendServerList(ConnectionId from) {
  DeskOutcome out;
  out.sends.push_back({from, BuildServerListReply(servers_)});
  out.log.push_back("server list sent to " + Who(from) + " (" +
                    std::to_string(PresentServerNames(servers_).size()) + " servers)");
  return out;
}

DeskOutcome AccountDesk::Login(ConnectionId from, const AccountRequest& request) {
  DeskOutcome out;
  const std::string user_id = TrimmedText(request.user_id);
  // Only the ID is trimmed; blanks sent around the password are part of it.
  const std::string password = Cp949ToUtf8(request.second);
  const std::string server_no = Cp949ToUtf8(request.server_no);
  const std::string what = "login " + user_id + " from " + Who(from) + " (server " +
                           (server_no.empty() ? "not given" : server_no) + "): ";
  // An ID that trims to nothing counts as unknown without asking the store.
  const LoginCheck check =
      user_id.empty() ? LoginCheck::kUnknownId : store_.CheckLogin(user_id, password);
  switch (check) {
    case LoginCheck::kUnknownId:
      out.sends.push_back({from, BuildResultReply(kLoginMessage, "01")});
      out.log.push_back(what + "refused, unknown ID");
      return out;
    case LoginCheck::kWrongPassword:
      out.sends.push_back({from, BuildResultReply(kLoginMessage, "02")});
      out.log.push_back(what + "refused, wrong password");
      return out;
    case LoginCheck::kError:
      // A store error sends nothing to the client, only the log line.
      out.log.push_back(what + "not answered, member store error: " + store_.last_error());
      return out;
    case LoginCheck::kOk:
      break;
  }
  // The ID as registered, so that every session of one member looks the same.
  const std::optional<Member> member = store_.Find(user_id);
  // The store's spelling wins when the member is found, e.g. a login as "DEMO" for the member
  // "demo" gives the session ID "demo".
  const std::string registered_id = member ? member->user_id : user_id;

  // The same member logged in elsewhere is forced out first.
  for (auto& [id, connection] : connections_) {
    // The requesting connection is skipped, so a second login on one connection just replaces its
    // session; other connections are only marked logged out and stay open.
    if (id == from || !connection.logged_in) continue;
    if (!SameUser(connection.session.user_id, registered_id)) continue;
    out.sends.push_back({id, BuildTypeOnly(kForcedDuplicate)});
    out.log.push_back(registered_id + " logged in again from " + Who(from) + ": FORCEDUP sent to " +
                      Who(id));
    connection.logged_in = false;
  }
  Connection& connection = connections_.at(from);
  connection.logged_in = true;
  connection.session = Session{from, registered_id, server_no, connection.peer};
  out.sends.push_back({from, BuildResultReply(kLoginMessage, "00")});
  out.log.push_back(what + "accepted" +
                    (member && member->password_is_temporary ? " (temporary password)" : ""));
  return out;
}

DeskOutcome AccountDesk::ChangePassword(ConnectionId from, const AccountRequest& request) {
  DeskOutcome out;
  const std::string user_id = TrimmedText(request.user_id);
  const std::string new_password = Cp949ToUtf8(request.second);
  const std::string current_password = Cp949ToUtf8(request.body);
  const std::string what = "password change for " + user_id + " from " + Who(from) + ": ";
  // Checked before the store, in this order: an empty ID answers "01" like an unknown one, then an
  // empty new password answers kInvalidRequestCode.
  if (user_id.empty()) {
    out.sends.push_back({from, BuildResultReply(kChangePasswordMessage, "01")});
    out.log.push_back(what + "refused, unknown ID");
    return out;
  }
  if (new_password.empty()) {
    out.sends.push_back({from, BuildResultReply(kChangePasswordMessage, kInvalidRequestCode)});
    out.log.push_back(what + "refused, the new password is empty");
    return out;
  }
  // The current password comes from the body field and the new one from the second field; the
  // codes match a login's, and a store error again sends nothing.
  switch (store_.ChangePassword(user_id, current_password, new_password)) {
    case PasswordChange::kOk:
      out.sends.push_back({from, BuildResultReply(kChangePasswordMessage, "00")});
      out.log.push_back(what + "accepted");
      break;
    case PasswordChange::kUnknownId:
      out.sends.push_back({from, BuildResultReply(kChangePasswordMessage, "01")});
      out.log.push_back(what + "refused, unknown ID");
      break;
    case PasswordChange::kWrongPassword:
      out.sends.push_back({from, BuildResultReply(kChangePasswordMessage, "02")});
      out.log.push_back(what + "refused, wrong current password");
      break;
    case PasswordChange::kError:
      out.log.push_back(what + "not answered, member store error: " + store_.last_error());
      break;
  }
  return out;
}

DeskOutcome AccountDesk::Register(ConnectionId from, const AccountRequest& request) {
  DeskOutcome out;
  const std::string user_id = TrimmedText(request.user_id);
  const std::string name = TrimmedText(request.second);
  // Here the second field holds the name and the body the phone; the reset request has them the
  // other way round.
  const std::string phone = DigitsOf(request.body);
  const std::string what = "registration of " + user_id + " (" + name + ", " + FormatPhone(phone) +
                           ") from " + Who(from) + ": ";
  // Validation comes before make_password_, so a refused request draws no password.
  if (user_id.empty() || name.empty() || phone.size() < 10) {
    out.sends.push_back({from, BuildResultReply(kEntryMessage, kInvalidRequestCode)});
    out.log.push_back(what + "refused, the ID, the name or the phone number is missing");
    return out;
  }
  const std::string password = make_password_();
  // The member is stored with the temporary flag set, which a later accepted login mentions in its
  // log line.
  switch (store_.Register(user_id, name, phone, password, true)) {
    case Registration::kOk:
      out.sends.push_back({from, BuildResultReply(kEntryMessage, "00")});
      out.log.push_back(what + "accepted");
      out.log.push_back(SmsLine(phone, password));
      break;
    case Registration::kIdTaken:
      out.sends.push_back({from, BuildResultReply(kEntryMessage, "01")});
      out.log.push_back(what + "refused, the ID is taken");
      break;
    case Registration::kPhoneTaken:
      out.sends.push_back({from, BuildResultReply(kEntryMessage, "02")});
      out.log.push_back(what + "refused, the phone number is registered already");
      break;
    case Registration::kError:
      out.log.push_back(what + "not answered, member store error: " + store_.last_error());
      break;
  }
  return out;
}

DeskOutcome AccountDesk::ResetPassword(ConnectionId from, const AccountRequest& request) {
  DeskOutcome out;
  const std::string user_id = TrimmedText(request.user_id);
  const std::string phone = DigitsOf(request.second);
  const std::string name = TrimmedText(request.body);
  const std::string what = "password reset for " + user_id + " from " + Who(from) + ": ";
  // Unlike Register, the password is made before any check, so even a request with an empty ID
  // calls make_password_.
  const std::string password = make_password_();
  // An empty ID answers "01" like a mismatch without asking the store.
  const PasswordReset reset = user_id.empty() ? PasswordReset::kNoMatch
                                              : store_.ResetPassword(user_id, name, phone, password);
  switch (reset) {
    case PasswordReset::kOk:
      out.sends.push_back({from, BuildResultReply(kInitPasswordMessage, "00")});
      out.log.push_back(what + "accepted");
      out.log.push_back(SmsLine(phone, password));
      break;
    case PasswordReset::kNoMatch:
      out.sends.push_back({from, BuildResultReply(kInitPasswordMessage, "01")});
      out.log.push_back(what + "refused, the name or the phone number does not match");
      break;
    case PasswordReset::kError:
      out.log.push_back(what + "not answered, member store error: " + store_.last_error());
      break;
  }
  return out;
}

DeskOutcome AccountDesk::ForceOut(std::string_view user_id) {
  DeskOutcome out;
  // Trimmed and matched without ASCII case like logins, and every connection carrying the ID is
  // hit, not only the first.
  const std::string wanted = Trim(user_id);
  for (auto& [id, connection] : connections_) {
    if (!connection.logged_in || !SameUser(connection.session.user_id, wanted)) continue;
    out.sends.push_back({id, BuildTypeOnly(kForcedOut)});
    out.log.push_back(connection.session.user_id + " forced out by the operator: FORCEOUT sent to " +
                      Who(id));
    // The connection stays open and in connections_; only its login ends, so it drops out of
    // Sessions.
    connection.logged_in = false;
  }
  return out;
}

std::vector<Session> AccountDesk::Sessions() const {
  std::vector<Session> sessions;
  // std::map iterates by ascending ConnectionId, the order in which connections were numbered.
  for (const auto& [id, connection] : connections_) {
    if (connection.logged_in) sessions.push_back(connection.session);
  }
  return sessions;
}

}  // namespace pex::sim
