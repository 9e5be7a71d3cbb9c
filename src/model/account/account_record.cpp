/*
 * Builds and reads the fixed 570-byte records exchanged with the account service. Each record
 * starts from NewRecord, which writes the type tag at offset 0. The builders then write each text
 * as a short string at its account_field offset, cut to that field's capacity, and Take returns
 * the bytes. Readers wrap the received span in a RecordReader and read fields from the same
 * offsets, so a builder and its decoder must agree on offset and capacity.
 */
#include "model/account/account_record.h"

#include <string>
#include <utility>

#include "core/record_reader.h"
#include "core/record_writer.h"
#include "core/text.h"

namespace pex {
namespace f = account_field;

namespace {

// Every record, request or reply, goes through here, so the type tag always sits at offset 0 with
// capacity 8, where RecognizeAccountReply and DecodeAccountRequest look for it.
RecordWriter NewRecord(std::string_view type) {
  RecordWriter w(kAccountRecordSize);
  w.WriteShortString(f::kType, f::kTypeCapacity, type);
  return w;
}

}  // namespace

// A server-list request carries only its type, and its tag differs from the reply's, so
// RecognizeAccountReply reports such a record as kUnknown.
AccountRecord BuildServerListRequest() { return NewRecord(kServerListRequest).Take(); }

AccountRecord BuildLoginRequest(std::string_view user_id, std::string_view password,
                                int server_index) {
  RecordWriter w = NewRecord(kLoginMessage);
  w.WriteShortString(f::kUserId, f::kIdCapacity, user_id);
  w.WriteShortString(f::kSecond, f::kIdCapacity, password);
  // The index goes out as decimal text: -1 (nothing selected) becomes "-1" and 3 becomes "3", both
  // within the two-byte capacity.
  w.WriteShortString(f::kServerNo, f::kCodeCapacity, std::to_string(server_index));
  return w.Take();
}

AccountRecord BuildChangePasswordRequest(std::string_view user_id, std::string_view new_password,
                                         std::string_view current_password) {
  // The second field takes the new password and the body takes the current one;
  // DecodeAccountRequest reads them back from the same two offsets.
  RecordWriter w = NewRecord(kChangePasswordMessage);
  w.WriteShortString(f::kUserId, f::kIdCapacity, user_id);
  w.WriteShortString(f::kSecond, f::kIdCapacity, new_password);
  w.WriteShortString(f::kBody, f::kBodyCapacity, current_password);
  return w.Take();
}

AccountRecord BuildEntryRequest(std::string_view user_id, std::string_view name,
                                std::string_view phone_digits) {
  RecordWriter w = NewRecord(kEntryMessage);
  w.WriteShortString(f::kUserId, f::kIdCapacity, user_id);
  w.WriteShortString(f::kSecond, f::kIdCapacity, name);
  w.WriteShortString(f::kBody, f::kBodyCapacity, phone_digits);
  return w.Take();
}

AccountRecord BuildInitPasswordRequest(std::string_view user_id, std::string_view phone,
                                       std::string_view name) {
  RecordWriter w = NewRecord(kInitPasswordMessage);
  w.WriteShortString(f::kUserId, f::kIdCapacity, user_id);
  w.WriteShortString(f::kSecond, f::kIdCapacity, phone);
  w.WriteShortString(f::kBody, f::kBodyCapacity, name);
  return w.Take();
}

AccountReply RecognizeAccountReply(std::span<const std::uint8_t> record) {
  // A login reply uses the same tag as the login request. A record whose type matches none of
  // these tags falls through to kUnknown.
  static const std::pair<std::string_view, AccountReply> kOrder[] = {
      {kServerListReply, AccountReply::kServerList},
      {kLoginMessage, AccountReply::kLogin},
      {kForcedDuplicate, AccountReply::kForcedDuplicate},
      {kForcedOut, AccountReply::kForcedOut},
      {kChangePasswordMessage, AccountReply::kChangePassword},
      {kEntryMessage, AccountReply::kEntry},
      {kInitPasswordMessage, AccountReply::kInitPassword},
  };
  const RecordReader r(record);
  for (const auto& [tag, reply] : kOrder) {
    if (r.ShortStringIs(f::kType, f::kTypeCapacity, tag)) return reply;
  }
  return AccountReply::kUnknown;
}

bool ResultCodeIs(std::span<const std::uint8_t> record, std::string_view code) {
  return RecordReader(record).ShortStringIs(f::kResultCode, f::kCodeCapacity, code);
}

ServerList DecodeServerList(std::span<const std::uint8_t> record) {
  const RecordReader r(record);
  ServerList list;
  for (int i = 0; i < kMaxServers; ++i) {
    // Each slot lies 31 bytes after the one before it: for i = 4 the name starts at 59 + 124 = 183
    // and the address at 214 + 124 = 338, both below the notice at 369.
    list.names[i] = r.ReadText(f::kServerName + f::kServerStride * i, f::kBodyCapacity);
    list.addresses[i] = r.ReadText(f::kServerAddress + f::kServerStride * i, f::kBodyCapacity);
  }
  list.notice = r.ReadText(f::kNotice, f::kNoticeCapacity);
  return list;
}

std::vector<std::string> PresentServerNames(const ServerList& list) {
  std::vector<std::string> names;
  for (const std::string& name : list.names) {
    // Blank names are dropped, but kept names stay untrimmed, so after a drop a name's position in
    // the result no longer equals its slot in the list.
    if (!Trim(name).empty()) names.push_back(name);
  }
  return names;
}

AccountRecord BuildServerListReply(const ServerList& list) {
  RecordWriter w = NewRecord(kServerListReply);
  for (int i = 0; i < kMaxServers; ++i) {
    w.WriteShortString(f::kServerName + f::kServerStride * i, f::kBodyCapacity, list.names[i]);
    w.WriteShortString(f::kServerAddress + f::kServerStride * i, f::kBodyCapacity,
                       list.addresses[i]);
  }
  w.WriteShortString(f::kNotice, f::kNoticeCapacity, list.notice);
  return w.Take();
}

AccountRecord BuildResultReply(std::string_view type, std::string_view code) {
  RecordWriter w = NewRecord(type);
  w.WriteShortString(f::kResultCode, f::kCodeCapacity, code);
  return w.Take();
}

AccountRecord BuildTypeOnly(std::string_view type) { return NewRecord(type).Take(); }

AccountRequest DecodeAccountRequest(std::span<const std::uint8_t> record) {
  const RecordReader r(record);
  AccountRequest q;
  q.type = r.ReadShortString(f::kType, f::kTypeCapacity);
  q.user_id = r.ReadText(f::kUserId, f::kIdCapacity);
  q.second = r.ReadText(f::kSecond, f::kIdCapacity);
  q.server_no = r.ReadText(f::kServerNo, f::kCodeCapacity);
  q.body = r.ReadText(f::kBody, f::kBodyCapacity);
  return q;
}

}  // namespace pex
