/*
 * Tests the simulator's account desk, which turns one connection's request record into a
 * DeskOutcome: the records to send, each with its destination connection, plus log lines. Each
 * fixture test builds a desk over a member store in a temporary folder seeded with the demo
 * member, a three-server directory, and a password maker that counts upward. Connections 1 to 3
 * are opened first, because the desk answers nothing from a connection it has not been told is
 * open. Tests then drive Handle, ForceOut and Disconnected and check the sends, the log and
 * Sessions(). Standalone tests cover directory clamping, CP949 cutting, demo seeding and temporary
 * passwords.
 */
#include "sim/account/account_desk.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "sim/account/server_directory.h"
#include "core/cp949.h"
#include "core/record_reader.h"
#include "core/record_writer.h"

namespace pex::sim {
namespace {

// Reads two text characters at offset 56 of a reply record. The tests compare them with codes such
// as "00", "01", "02" and "99".
std::string Code(const AccountRecord& record) { return RecordReader(record).ReadText(56, 2); }

// Both strings go through Utf8ToCp949 so that Korean IDs or passwords reach the desk in the same
// encoding as other wire text.
AccountRecord Login(std::string_view id, std::string_view password) {
  return BuildLoginRequest(Utf8ToCp949(id), Utf8ToCp949(password), 0);
}

class AccountDeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    std::string error;
    store_ = MemberStore::Open(dir_.filePath(QStringLiteral("m.db")).toStdString(), error);
    ASSERT_NE(store_, nullptr) << error;
    SeedDemoMember(*store_);
    // The password maker returns "tmp1", "tmp2" and so on, counting in passwords_made_, so a test
    // can predict the temporary password the desk hands out.
    desk_ = std::make_unique<AccountDesk>(*store_, BuildServerDirectory(3, "127.0.0.1", "공지"),
                                          [this] { return "tmp" + std::to_string(++passwords_made_); });
    for (ConnectionId id : {1, 2, 3}) desk_->Connected(id, "127.0.0.1:" + std::to_string(5000 + id));
  }

  // The single reply that `record` from `from` gets, back to `from`.
  AccountRecord OnlyReply(ConnectionId from, const AccountRecord& record) {
    // Expects exactly one send, addressed back to the sender. On no sends it returns an empty
    // record, so the caller's later checks fail instead of indexing past the end.
    const DeskOutcome out = desk_->Handle(from, record);
    EXPECT_EQ(out.sends.size(), 1u);
    if (out.sends.empty()) return {};
    EXPECT_EQ(out.sends[0].to, from);
    return out.sends[0].record;
  }

  std::string LoginCode(ConnectionId from, std::string_view id, std::string_view password) {
    const AccountRecord reply = OnlyReply(from, Login(id, password));
    EXPECT_EQ(RecognizeAccountReply(reply), AccountReply::kLogin);
    return Code(reply);
  }

  // Matches a substring anywhere in any log line, so tests need only a distinctive fragment of the
  // message.
  bool LogHas(const DeskOutcome& out, std::string_view text) {
    for (const std::string& line : out.log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  QTemporaryDir dir_;
  std::unique_ptr<MemberStore> store_;
  std::unique_ptr<AccountDesk> desk_;
  int passwords_made_ = 0;
};

// Three servers are configured, so the fourth address slot is empty. SetNotice changes what the
// very next server list carries.
TEST_F(AccountDeskTest, ServerListCarriesTheConfiguredServersAndNotice) {
  const AccountRecord reply = OnlyReply(1, BuildServerListRequest());
  ASSERT_EQ(reply.size(), kAccountRecordSize);
  ASSERT_EQ(RecognizeAccountReply(reply), AccountReply::kServerList);
  const ServerList list = DecodeServerList(reply);
  const std::vector<std::string> names = PresentServerNames(list);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(Cp949ToUtf8(names[0]), "KIVO 1서버");
  EXPECT_EQ(Cp949ToUtf8(names[2]), "KIVO 3서버");
  EXPECT_EQ(list.addresses[2], "127.0.0.1");
  EXPECT_EQ(list.addresses[3], "");
  EXPECT_EQ(Cp949ToUtf8(list.notice), "공지");

  desk_->SetNotice("점검 안내");
  EXPECT_EQ(Cp949ToUtf8(DecodeServerList(OnlyReply(1, BuildServerListRequest())).notice), "점검 안내");
}

TEST(ServerDirectoryTest, CountIsClampedAndTheNoticeCutAtACharacterBoundary) {
  // A negative count yields no names and any count above 5 yields 5: for example 9 gives 5 and -2
  // gives 0.
  for (const auto& [count, present] : {std::pair{0, 0u}, {1, 1u}, {5, 5u}, {9, 5u}, {-2, 0u}}) {
    EXPECT_EQ(PresentServerNames(BuildServerDirectory(count, "127.0.0.1", "")).size(), present)
        << count;
  }
  // 99 ASCII bytes and then syllables of 2 bytes: the 200-byte field ends
  // after 99 + 2 * 50 = 199 bytes, not inside the 51st syllable.
  std::string notice(99, 'a');
  for (int i = 0; i < 60; ++i) notice += "가";
  const std::string cut = BuildServerDirectory(3, "127.0.0.1", notice).notice;
  EXPECT_EQ(cut.size(), 199u);
  // The expected text is the 99 ASCII letters followed by exactly 50 whole syllables; the ten
  // syllables that do not fit are dropped.
  EXPECT_EQ(Cp949ToUtf8(cut), std::string(99, 'a') + [] {
    std::string s;
    for (int i = 0; i < 50; ++i) s += "가";
    return s;
  }());
  // The default notice fits whole.
  EXPECT_EQ(Cp949ToUtf8(NoticeText(kDefaultNotice)), kDefaultNotice);
}

// The limit is in bytes and only whole characters are kept: "a" plus a two-byte syllable cut at 2
// drops the syllable, and cut at 3 keeps it.
TEST(ServerDirectoryTest, CutCp949) {
  const std::string ga = Utf8ToCp949("가");
  EXPECT_EQ(CutCp949("abc", 2), "ab");
  EXPECT_EQ(CutCp949("a" + ga, 2), "a");
  EXPECT_EQ(CutCp949("a" + ga, 3), "a" + ga);
  EXPECT_EQ(CutCp949(ga.substr(0, 1), 5), "");  // a lone lead byte is not a character
  EXPECT_EQ(CutCp949("", 5), "");
}

TEST_F(AccountDeskTest, LoginResults) {
  struct Case {
    const char* id;
    const char* password;
    const char* code;
  };
  // The ID matches after trimming and regardless of case, while the password must match exactly.
  // An unknown or empty ID gives "01" and a wrong password gives "02".
  const Case cases[] = {
      {"demo", "demo1234", "00"},
      {"  demo ", "demo1234", "00"},  // the ID is trimmed
      {"DEMO", "demo1234", "00"},
      {"demo", "demo1234 ", "02"},    // the password is not
      {"demo", "Demo1234", "02"},
      {"nobody", "demo1234", "01"},
      {"", "demo1234", "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.id + "' / '" + c.password + "'");
    EXPECT_EQ(LoginCode(1, c.id, c.password), c.code);
  }
}

TEST_F(AccountDeskTest, SecondLoginWithTheSameIdForcesTheFirstOut) {
  ASSERT_EQ(LoginCode(1, "demo", "demo1234"), "00");
  ASSERT_EQ(desk_->Sessions().size(), 1u);

  // A failed login elsewhere changes nothing.
  EXPECT_EQ(LoginCode(2, "demo", "wrong"), "02");
  // Logging in again on the same connection does not force itself out.
  EXPECT_EQ(LoginCode(1, "demo", "demo1234"), "00");

  // Connection 1 already holds demo, and the ID match ignores case. So this login sends FORCEDUP
  // to 1 first, then the "00" answer to 2, and moves the single session to 2.
  const DeskOutcome out = desk_->Handle(2, Login("Demo", "demo1234"));
  ASSERT_EQ(out.sends.size(), 2u);
  EXPECT_EQ(out.sends[0].to, 1u);
  EXPECT_EQ(RecognizeAccountReply(out.sends[0].record), AccountReply::kForcedDuplicate);
  EXPECT_EQ(out.sends[1].to, 2u);
  EXPECT_EQ(Code(out.sends[1].record), "00");
  ASSERT_EQ(desk_->Sessions().size(), 1u);
  EXPECT_EQ(desk_->Sessions()[0].connection, 2u);
  EXPECT_EQ(desk_->Sessions()[0].user_id, "demo");  // as registered

  // Another member logging in leaves demo alone.
  ASSERT_EQ(store_->Register("kimcs", "김철수", "01022223333", "kim12345", false), Registration::kOk);
  const DeskOutcome other = desk_->Handle(3, Login("kimcs", "kim12345"));
  ASSERT_EQ(other.sends.size(), 1u);
  EXPECT_EQ(other.sends[0].to, 3u);
  EXPECT_EQ(desk_->Sessions().size(), 2u);
}

TEST_F(AccountDeskTest, LoginAgainAfterTheFirstConnectionClosedForcesNobodyOut) {
  struct Case {
    const char* what;
    // What happens to connection 1, logged in as demo, before 2 logs in.
    std::function<void(AccountDesk&)> before;
  };
  // Three ways connection 1 stops holding demo before connection 2 logs in. In each, the new login
  // must force nobody out.
  const Case cases[] = {
      {"closed while logged in", [](AccountDesk& desk) { desk.Disconnected(1); }},
      {"forced out, then closed",
       [](AccountDesk& desk) {
         desk.ForceOut("demo");
         desk.Disconnected(1);
       }},
      {"closed, then a late record from it",
       [](AccountDesk& desk) {
         desk.Disconnected(1);
         desk.Handle(1, Login("demo", "demo1234"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reopens both connections on every pass, because the previous pass closed them.
    desk_->Connected(1, "127.0.0.1:5001");
    desk_->Connected(2, "127.0.0.1:5002");
    ASSERT_EQ(LoginCode(1, "demo", "demo1234"), "00");
    c.before(*desk_);

    const DeskOutcome out = desk_->Handle(2, Login("demo", "demo1234"));
    ASSERT_EQ(out.sends.size(), 1u);  // the answer, and no FORCEDUP to anyone
    EXPECT_EQ(out.sends[0].to, 2u);
    EXPECT_EQ(Code(out.sends[0].record), "00");
    EXPECT_FALSE(LogHas(out, "FORCEDUP"));
    const std::vector<Session> sessions = desk_->Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].connection, 2u);
    // The operator's FORCEOUT reaches the one open login only.
    const DeskOutcome forced = desk_->ForceOut("demo");
    ASSERT_EQ(forced.sends.size(), 1u);
    EXPECT_EQ(forced.sends[0].to, 2u);
    // Closing connection 2 ends its login, so the next case starts with no sessions.
    desk_->Disconnected(2);
  }
}

// After connection 1 closes, neither its records nor those from never-opened 9 get a reply. They
// log "not open" and create no session.
TEST_F(AccountDeskTest, RecordsFromAConnectionThatIsNotOpenGetNoReply) {
  ASSERT_EQ(LoginCode(1, "demo", "demo1234"), "00");
  desk_->Disconnected(1);
  const std::pair<ConnectionId, AccountRecord> records[] = {
      {1, Login("demo", "demo1234")},  // closed
      {1, BuildServerListRequest()},
      {9, Login("demo", "demo1234")},  // never connected
  };
  for (const auto& [from, record] : records) {
    SCOPED_TRACE(from);
    const DeskOutcome out = desk_->Handle(from, record);
    EXPECT_TRUE(out.sends.empty());
    EXPECT_TRUE(LogHas(out, "not open"));
  }
  EXPECT_TRUE(desk_->Sessions().empty());
  EXPECT_TRUE(desk_->ForceOut("demo").sends.empty());
}

TEST_F(AccountDeskTest, ForceOutReachesOnlyTheMembersLoggedInConnection) {
  ASSERT_EQ(store_->Register("kimcs", "김철수", "01022223333", "kim12345", false), Registration::kOk);
  ASSERT_EQ(LoginCode(1, "demo", "demo1234"), "00");
  ASSERT_EQ(LoginCode(2, "kimcs", "kim12345"), "00");

  EXPECT_TRUE(desk_->ForceOut("nobody").sends.empty());
  // ForceOut trims the ID and ignores case here too. Only demo's connection 1 gets the FORCEOUT,
  // and kimcs keeps its session.
  const DeskOutcome out = desk_->ForceOut(" DEMO ");
  ASSERT_EQ(out.sends.size(), 1u);
  EXPECT_EQ(out.sends[0].to, 1u);
  EXPECT_EQ(RecognizeAccountReply(out.sends[0].record), AccountReply::kForcedOut);
  ASSERT_EQ(desk_->Sessions().size(), 1u);
  EXPECT_EQ(desk_->Sessions()[0].user_id, "kimcs");
  // Forced out once is out: a second command finds nobody.
  EXPECT_TRUE(desk_->ForceOut("demo").sends.empty());

  // A closed connection ends its login too.
  EXPECT_TRUE(LogHas(desk_->Disconnected(2), "kimcs logged out"));
  EXPECT_TRUE(desk_->ForceOut("kimcs").sends.empty());
  EXPECT_TRUE(desk_->Sessions().empty());
}

TEST_F(AccountDeskTest, RegistrationGivesATemporaryPasswordThatLogsIn) {
  // The ID carries a trailing space, yet the member is found as "kimcs". The password is "tmp1"
  // because this is the maker's first call, and the log shows the phone hyphenated.
  const DeskOutcome out = desk_->Handle(
      1, BuildEntryRequest("kimcs ", Utf8ToCp949("김철수"), "01098765432"));
  ASSERT_EQ(out.sends.size(), 1u);
  EXPECT_EQ(RecognizeAccountReply(out.sends[0].record), AccountReply::kEntry);
  EXPECT_EQ(Code(out.sends[0].record), "00");
  // The password goes to the log in place of the text message.
  EXPECT_TRUE(LogHas(out, "SMS to 010-9876-5432"));
  EXPECT_TRUE(LogHas(out, "임시 비밀번호는 tmp1 입니다"));

  const std::optional<Member> member = store_->Find("kimcs");
  ASSERT_TRUE(member.has_value());
  EXPECT_EQ(member->name, "김철수");  // stored as UTF-8
  EXPECT_EQ(member->phone, "01098765432");
  EXPECT_EQ(LoginCode(2, "kimcs", "tmp1"), "00");
}

TEST_F(AccountDeskTest, RegistrationRefusals) {
  struct Case {
    const char* id;
    const char* name;
    const char* phone;
    const char* code;
  };
  // "01" means the ID is taken, ignoring case. "02" means the phone is already registered, even
  // when typed with hyphens. "99" covers a blank ID, a blank name or the short phone.
  const Case cases[] = {
      {"demo", "김철수", "01098765432", "01"},
      {"DEMO", "김철수", "01098765432", "01"},
      {"kimcs", "김철수", "01012345678", "02"},  // the demo member's phone
      {"kimcs", "김철수", "010-1234-5678", "02"},
      {"   ", "김철수", "01098765432", "99"},
      {"kimcs", " ", "01098765432", "99"},
      {"kimcs", "김철수", "010123", "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.name + " " + c.phone);
    const AccountRecord reply =
        OnlyReply(1, BuildEntryRequest(c.id, Utf8ToCp949(c.name), c.phone));
    EXPECT_EQ(RecognizeAccountReply(reply), AccountReply::kEntry);
    EXPECT_EQ(Code(reply), c.code);
  }
  // Every case was refused, so the store still holds only the seeded demo member.
  EXPECT_EQ(store_->List().size(), 1u);
}

TEST_F(AccountDeskTest, PasswordChange) {
  const auto change = [&](const char* id, const char* new_password, const char* current) {
    const AccountRecord reply = OnlyReply(
        1, BuildChangePasswordRequest(id, Utf8ToCp949(new_password), Utf8ToCp949(current)));
    EXPECT_EQ(RecognizeAccountReply(reply), AccountReply::kChangePassword);
    return Code(reply);
  };
  // "01" is an unknown ID, "02" a current password that differs (a trailing space counts), and
  // "99" an empty new password. The later login shows these refusals left demo1234 in place.
  EXPECT_EQ(change("nobody", "newpass1", "demo1234"), "01");
  EXPECT_EQ(change("demo", "newpass1", "demo1234 "), "02");
  EXPECT_EQ(change("demo", "", "demo1234"), "99");
  EXPECT_EQ(LoginCode(2, "demo", "demo1234"), "00");

  // A Korean password goes CP949 on the wire and comes back the same.
  EXPECT_EQ(change("demo", "비밀번호1", "demo1234"), "00");
  EXPECT_EQ(LoginCode(2, "demo", "비밀번호1"), "00");
  EXPECT_EQ(LoginCode(2, "demo", "demo1234"), "02");
}

TEST_F(AccountDeskTest, PasswordResetMatchesIdNameAndPhoneDigits) {
  struct Case {
    const char* id;
    const char* phone;
    const char* name;
    const char* code;
  };
  // Each case differs from the demo member in one of ID, phone digits or name, or leaves one
  // empty, and each is refused with "01".
  const Case cases[] = {
      {"nobody", "01012345678", "홍길동", "01"},
      {"demo", "01012345678", "홍길순", "01"},
      {"demo", "010-1234-5679", "홍길동", "01"},
      {"demo", "", "홍길동", "01"},
      {"", "01012345678", "홍길동", "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.phone + " " + c.name);
    const AccountRecord reply =
        OnlyReply(1, BuildInitPasswordRequest(c.id, c.phone, Utf8ToCp949(c.name)));
    EXPECT_EQ(RecognizeAccountReply(reply), AccountReply::kInitPassword);
    EXPECT_EQ(Code(reply), c.code);
  }
  EXPECT_EQ(LoginCode(2, "demo", "demo1234"), "00");

  // The phone may come as typed, hyphens and all.
  const DeskOutcome out =
      desk_->Handle(1, BuildInitPasswordRequest("demo", "010-1234-5678", Utf8ToCp949("홍길동")));
  ASSERT_EQ(out.sends.size(), 1u);
  EXPECT_EQ(Code(out.sends[0].record), "00");
  // The reset called the maker once more, so the counter names the password just issued and
  // logged.
  const std::string password = "tmp" + std::to_string(passwords_made_);
  EXPECT_TRUE(LogHas(out, "임시 비밀번호는 " + password + " 입니다"));
  EXPECT_EQ(LoginCode(2, "demo", password), "00");
  EXPECT_EQ(LoginCode(2, "demo", "demo1234"), "02");
}

TEST_F(AccountDeskTest, RecordsOfOtherTypesGetNoReply) {
  RecordWriter seven(kAccountRecordSize);
  seven.WriteRawShortString(0, 8, 7, "LOGINMSG");  // reads as "LOGINMS"
  RecordWriter long_length(kAccountRecordSize);
  long_length.WriteRawShortString(0, 8, 9, "SRVLIST0");
  // Records the desk must ignore: a type name with a length byte that is too short or too long,
  // reply type names sent as requests, and a record of zeros.
  const AccountRecord records[] = {
      seven.Take(),
      long_length.Take(),
      BuildTypeOnly("SVRLIST1"),  // the reply's name, not the request's
      BuildTypeOnly("FORCEOUT"),
      AccountRecord(kAccountRecordSize, 0),
  };
  for (const AccountRecord& record : records) {
    const DeskOutcome out = desk_->Handle(1, record);
    EXPECT_TRUE(out.sends.empty());
    EXPECT_TRUE(LogHas(out, "ignored"));
  }
  EXPECT_TRUE(desk_->Sessions().empty());
}

// Seeding again finds demo present. It keeps the changed password and adds no second member.
TEST(SeedDemoMemberTest, KeepsAChangedDemoPassword) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::string error;
  auto store = MemberStore::Open(dir.filePath(QStringLiteral("m.db")).toStdString(), error);
  ASSERT_NE(store, nullptr) << error;
  SeedDemoMember(*store);
  const std::optional<Member> demo = store->Find("demo");
  ASSERT_TRUE(demo.has_value());
  EXPECT_EQ(demo->name, "홍길동");
  EXPECT_EQ(demo->phone, "01012345678");
  EXPECT_EQ(store->CheckLogin("demo", "demo1234"), LoginCheck::kOk);

  ASSERT_EQ(store->ChangePassword("demo", "demo1234", "changed1"), PasswordChange::kOk);
  SeedDemoMember(*store);
  EXPECT_EQ(store->CheckLogin("demo", "changed1"), LoginCheck::kOk);
  EXPECT_EQ(store->List().size(), 1u);
}

// Fifty draws, each of exactly eight alphanumeric characters, none of them 0, O, 1, l or I.
TEST(TemporaryPasswordTest, EightUnambiguousLettersOrDigits) {
  for (int i = 0; i < 50; ++i) {
    const std::string password = MakeTemporaryPassword();
    ASSERT_EQ(password.size(), 8u);
    for (char c : password) {
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << password;
      EXPECT_EQ(std::string("0O1lI").find(c), std::string::npos) << password;
    }
  }
}

}  // namespace
}  // namespace pex::sim
