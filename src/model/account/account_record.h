#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/short_string.h"

namespace pex {

// Records of the account service: 570 bytes in both directions.
inline constexpr std::size_t kAccountRecordSize = 570;
using AccountRecord = std::vector<std::uint8_t>;

namespace account_field {
inline constexpr std::size_t kType = 0;          // capacity 8
inline constexpr std::size_t kUserId = 11;       // capacity 20
inline constexpr std::size_t kSecond = 32;       // capacity 20: password, new password, name, phone
inline constexpr std::size_t kServerNo = 53;     // capacity 2
inline constexpr std::size_t kResultCode = 56;   // capacity 2
inline constexpr std::size_t kBody = 59;         // capacity 30 in requests; server names in replies
inline constexpr std::size_t kServerName = 59;   // + 31 * i, capacity 30
inline constexpr std::size_t kServerAddress = 214;  // + 31 * i, capacity 30
inline constexpr std::size_t kNotice = 369;      // capacity 200
inline constexpr std::size_t kTypeCapacity = 8;
inline constexpr std::size_t kIdCapacity = 20;
inline constexpr std::size_t kCodeCapacity = 2;
inline constexpr std::size_t kBodyCapacity = 30;
inline constexpr std::size_t kNoticeCapacity = 200;
inline constexpr std::size_t kServerStride = 31;
}  // namespace account_field
static_assert(account_field::kNotice + 1 + account_field::kNoticeCapacity == kAccountRecordSize);

inline constexpr int kMaxServers = 5;

// The message types, as they go on the wire.
inline constexpr std::string_view kServerListRequest = "SRVLIST0";
inline constexpr std::string_view kServerListReply = "SVRLIST1";
inline constexpr std::string_view kLoginMessage = "LOGINMSG";
inline constexpr std::string_view kChangePasswordMessage = "CHGPASS0";
inline constexpr std::string_view kEntryMessage = "ENTRYID0";
inline constexpr std::string_view kInitPasswordMessage = "INITPASS";
inline constexpr std::string_view kForcedDuplicate = "FORCEDUP";
inline constexpr std::string_view kForcedOut = "FORCEOUT";

// Requests. Text arguments are CP949 bytes, cut to their field's capacity.
AccountRecord BuildServerListRequest();
// `server_index` is the selector's index, -1 when nothing is selected.
AccountRecord BuildLoginRequest(std::string_view user_id, std::string_view password,
                                int server_index);
AccountRecord BuildChangePasswordRequest(std::string_view user_id, std::string_view new_password,
                                         std::string_view current_password);
AccountRecord BuildEntryRequest(std::string_view user_id, std::string_view name,
                                std::string_view phone_digits);
AccountRecord BuildInitPasswordRequest(std::string_view user_id, std::string_view phone,
                                       std::string_view name);

// What a received record is, tested in the service's fixed order. A record of
// any other type (or with a malformed type field) is kUnknown.
enum class AccountReply {
  kServerList,
  kLogin,
  kForcedDuplicate,
  kForcedOut,
  kChangePassword,
  kEntry,
  kInitPassword,
  kUnknown,
};
AccountReply RecognizeAccountReply(std::span<const std::uint8_t> record);

// True when the record's result code is exactly `code` (length byte and digits).
bool ResultCodeIs(std::span<const std::uint8_t> record, std::string_view code);

// The servers and notice of a "SVRLIST1" reply, text as sent (CP949).
struct ServerList {
  std::array<std::string, kMaxServers> names;
  std::array<std::string, kMaxServers> addresses;
  std::string notice;
};
ServerList DecodeServerList(std::span<const std::uint8_t> record);

// The names to show in the server selector: those that are not blank, as sent.
std::vector<std::string> PresentServerNames(const ServerList& list);

// Replies, built by the service side (the simulator) and by tests.
AccountRecord BuildServerListReply(const ServerList& list);
AccountRecord BuildResultReply(std::string_view type, std::string_view code);
AccountRecord BuildTypeOnly(std::string_view type);

// The fields of a request as the service reads them.
struct AccountRequest {
  ShortString type;
  std::string user_id;
  std::string second;     // password / new password / name / phone, by type
  std::string server_no;
  std::string body;       // current password / phone digits / name, by type
};
AccountRequest DecodeAccountRequest(std::span<const std::uint8_t> record);

}  // namespace pex
