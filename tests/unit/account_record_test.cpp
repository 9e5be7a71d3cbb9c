/*
 * Checks the fixed-size account records by reading their bytes back. Request builders fill a
 * 570-byte record whose head is a length-prefixed type at offset 0, with their fields at fixed
 * offsets. RecognizeAccountReply reads a reply type only when the length byte and all eight type
 * bytes match. The server list round-trips through BuildServerListReply and DecodeServerList.
 * Records shorter than expected decode as if the missing bytes were empty.
 */
#include "model/account/account_record.h"

#include <gtest/gtest.h>

#include "core/record_reader.h"
#include "core/record_writer.h"

namespace pex {
namespace {

namespace f = account_field;

TEST(AccountRecordTest, ServerListRequestBytes) {
  const AccountRecord r = BuildServerListRequest();
  ASSERT_EQ(r.size(), 570u);
  // The first nine bytes are the type's short string: its length byte, then the eight type bytes.
  const std::vector<std::uint8_t> head(r.begin(), r.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0x08, 0x53, 0x52, 0x56, 0x4C, 0x49, 0x53, 0x54, 0x30}));
}

TEST(AccountRecordTest, LoginRequestFields) {
  struct Case {
    std::string user_id;
    std::string password;
    int server;
    std::string wire_user_id;
    std::string wire_server;
  };
  const Case cases[] = {
      {"trader", " secret", 3, "trader", "3"},
      {"abcdefghijklmnopqrstuvwxy", "12345", 0, "abcdefghijklmnopqrst", "0"},  // 25 bytes cut to 20
      {"", "12345", -1, "", "-1"},
  };
  for (const Case& c : cases) {
    // Each case runs the same request through the builder and reads it back through RecordReader
    // at the field offsets.
    const AccountRecord r = BuildLoginRequest(c.user_id, c.password, c.server);
    ASSERT_EQ(r.size(), 570u);
    const RecordReader reader(r);
    EXPECT_TRUE(reader.ShortStringIs(0, 8, "LOGINMSG"));
    // Offset 11 holds the user id's length byte, so the second case's 25-byte id must read 20
    // there, not 25.
    EXPECT_EQ(r[11], c.wire_user_id.size());
    EXPECT_EQ(reader.ReadText(11, 20), c.wire_user_id);
    // The password keeps its leading blank, so it is compared with the input rather than a trimmed
    // wire value.
    EXPECT_EQ(reader.ReadText(32, 20), c.password);  // sent untrimmed
    // The server number goes out as decimal text in a two-byte field, so -1 takes both bytes.
    EXPECT_EQ(reader.ReadText(53, 2), c.wire_server);
  }
}

// The entry and init-password requests place name and phone in opposite slots: entry has the name
// at 32 and the phone at 59, init has the phone at 32 and the name at 59.
TEST(AccountRecordTest, MaintenanceRequestsPutPhoneAndNameWhereTheirTypeWantsThem) {
  const AccountRecord entry_record = BuildEntryRequest("newbie", "홍길동", "01012345678");
  const RecordReader entry(entry_record);
  EXPECT_TRUE(entry.ShortStringIs(0, 8, "ENTRYID0"));
  EXPECT_EQ(entry.ReadText(32, 20), "홍길동");
  EXPECT_EQ(entry.ReadText(59, 30), "01012345678");

  const AccountRecord init_record = BuildInitPasswordRequest("newbie", "010-1234-5678", "홍길동");
  const RecordReader init(init_record);
  EXPECT_TRUE(init.ShortStringIs(0, 8, "INITPASS"));
  EXPECT_EQ(init.ReadText(32, 20), "010-1234-5678");
  EXPECT_EQ(init.ReadText(59, 30), "홍길동");

  // For a password change the new password sits at 32 and the old one at 59.
  const AccountRecord change_record = BuildChangePasswordRequest("id", "newpass", "oldpass");
  const RecordReader change(change_record);
  EXPECT_TRUE(change.ShortStringIs(0, 8, "CHGPASS0"));
  EXPECT_EQ(change.ReadText(11, 20), "id");
  EXPECT_EQ(change.ReadText(32, 20), "newpass");
  EXPECT_EQ(change.ReadText(59, 30), "oldpass");
}

TEST(AccountRecordTest, RepliesAreRecognisedByTheWholeType) {
  struct Case {
    std::uint8_t length_byte;
    const char* text;
    AccountReply reply;
  };
  // A type is only known with length byte 8 and all eight bytes matching; a length of 7 or 255
  // fails even with the right text, and the server-list request's own type is not taken as a
  // reply.
  const Case cases[] = {
      {8, "SVRLIST1", AccountReply::kServerList},
      {8, "SRVLIST0", AccountReply::kUnknown},  // our own request is no reply
      {8, "LOGINMSG", AccountReply::kLogin},
      {7, "LOGINMS", AccountReply::kUnknown},
      {7, "LOGINMSG", AccountReply::kUnknown},
      {8, "FORCEDUP", AccountReply::kForcedDuplicate},
      {8, "FORCEOUT", AccountReply::kForcedOut},
      {8, "CHGPASS0", AccountReply::kChangePassword},
      {8, "ENTRYID0", AccountReply::kEntry},
      {8, "INITPASS", AccountReply::kInitPassword},
      {8, "PEXTODAY", AccountReply::kUnknown},
      {255, "LOGINMSG", AccountReply::kUnknown},
      {0, "", AccountReply::kUnknown},
  };
  for (const Case& c : cases) {
    RecordWriter w(kAccountRecordSize);
    w.WriteRawShortString(0, 8, c.length_byte, c.text);
    EXPECT_EQ(RecognizeAccountReply(w.bytes()), c.reply) << int(c.length_byte) << c.text;
  }
  // An empty record has no type bytes and must come back unknown rather than reading past its end.
  EXPECT_EQ(RecognizeAccountReply({}), AccountReply::kUnknown);
}

// The comparison is exact: "0" differs from both "00" and "0 ", so no padding or prefix match is
// applied.
TEST(AccountRecordTest, ResultCodesCompareExactly) {
  EXPECT_TRUE(ResultCodeIs(BuildResultReply(kLoginMessage, "00"), "00"));
  EXPECT_FALSE(ResultCodeIs(BuildResultReply(kLoginMessage, "0"), "00"));
  EXPECT_FALSE(ResultCodeIs(BuildResultReply(kLoginMessage, "0"), "0 "));
  EXPECT_FALSE(ResultCodeIs(BuildResultReply(kLoginMessage, "01"), "00"));
  EXPECT_TRUE(ResultCodeIs(BuildResultReply(kLoginMessage, "02"), "02"));
}

TEST(AccountRecordTest, ServerListKeepsNamesAsSentAndSkipsBlankEntries) {
  ServerList sent;
  sent.names = {" 서버1 ", "Server B", "C", "   ", ""};
  sent.addresses = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "", ""};
  sent.notice = "공지 사항";
  const AccountRecord r = BuildServerListReply(sent);
  EXPECT_EQ(RecognizeAccountReply(r), AccountReply::kServerList);
  const ServerList got = DecodeServerList(r);
  // Names and notice are decoded exactly as sent, including surrounding blanks and blank entries.
  EXPECT_EQ(got.names, sent.names);
  EXPECT_EQ(got.addresses, sent.addresses);
  EXPECT_EQ(got.notice, sent.notice);
  // Name entries lie 31 bytes apart, and the fourth entry's length byte is 3 for its three blanks,
  // so blanks are stored rather than trimmed.
  EXPECT_EQ(r[f::kServerName + 31 * 3], 3);
  // Address entries begin at 214, also 31 apart: entry 2's length byte is at 276, and its first
  // text byte at 277 is '1'.
  EXPECT_EQ(r[214 + 31 * 2 + 1], 'C' - 'C' + '1');  // address 2 starts at offset 276
  // Only presentation drops the all-blank and empty names; the blanks around the first name stay.
  EXPECT_EQ(PresentServerNames(got), (std::vector<std::string>{" 서버1 ", "Server B", "C"}));
}

TEST(AccountRecordTest, ShortRecordsReadTheMissingBytesAsEmpty) {
  AccountRecord r = BuildServerListReply({{"A", "B", "", "", ""}, {"1.1.1.1", "", "", "", ""}, "n"});
  // Cutting the record to 100 bytes keeps the first name but leaves no bytes for the first address
  // or the notice.
  r.resize(100);  // cut inside the server addresses
  const ServerList got = DecodeServerList(r);
  EXPECT_EQ(got.names[0], "A");
  EXPECT_EQ(got.addresses[0], "");
  EXPECT_EQ(got.notice, "");
}

}  // namespace
}  // namespace pex
