/*
 * Tests MemberStore, a member database opened from a file path, through registration, login
 * checks, password change and reset, persistence across reopening, and what the file holds in
 * plain bytes. Before each test the fixture opens a store in a fresh temporary directory and
 * registers one member, demo. Reopen opens the same path again, so a test that resets store_ first
 * sees only what was saved. IDs match without regard to ASCII case, while passwords must match
 * exactly.
 */
#include "sim/account/member_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace pex::sim {
namespace {

class MemberStoreTest : public ::testing::Test {
 protected:
  // Every test starts with exactly one member, demo, whose password is demo1234; the last argument
  // corresponds to password_is_temporary, as the checks on member other show.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = Reopen();
    ASSERT_NE(store_, nullptr);
    ASSERT_EQ(store_->Register("demo", "홍길동", "01012345678", "demo1234", false), Registration::kOk);
  }

  std::string Path() const { return dir_.filePath(QStringLiteral("members.db")).toStdString(); }

  // Returns null when Open fails; the EXPECT reports Open's error text without stopping the test,
  // so callers assert on the result themselves.
  std::unique_ptr<MemberStore> Reopen() {
    std::string error;
    auto store = MemberStore::Open(Path(), error);
    EXPECT_NE(store, nullptr) << error;
    return store;
  }

  QTemporaryDir dir_;
  std::unique_ptr<MemberStore> store_;
};

// The cases show the ID check comes before the phone check: when both are taken, kIdTaken is
// returned.
TEST_F(MemberStoreTest, RegistrationRefusesATakenIdBeforeATakenPhone) {
  struct Case {
    const char* user_id;
    const char* phone;
    Registration expected;
  };
  const Case cases[] = {
      {"demo", "01099998888", Registration::kIdTaken},
      {"DeMo", "01099998888", Registration::kIdTaken},  // IDs ignore ASCII case
      {"demo", "01012345678", Registration::kIdTaken},  // both taken: the ID is named
      {"other", "01012345678", Registration::kPhoneTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user_id) + " " + c.phone);
    EXPECT_EQ(store_->Register(c.user_id, "김철수", c.phone, "pass1", true), c.expected);
  }
  // Nothing refused was added, and the demo member kept its password.
  ASSERT_EQ(store_->List().size(), 1u);
  EXPECT_EQ(store_->CheckLogin("demo", "demo1234"), LoginCheck::kOk);

  ASSERT_EQ(store_->Register("other", "김철수", "01099998888", "pass1", true), Registration::kOk);
  // The upper-case lookup finds the member, but the stored ID keeps the spelling it was registered
  // with.
  const std::optional<Member> other = store_->Find("OTHER");
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->user_id, "other");
  EXPECT_EQ(other->name, "김철수");
  EXPECT_EQ(other->phone, "01099998888");
  EXPECT_TRUE(other->password_is_temporary);
}

// Only the ID ignores case. A changed case, a trailing space, a missing character or an empty
// password is refused, and an empty ID counts as unknown.
TEST_F(MemberStoreTest, LoginComparesThePasswordExactly) {
  struct Case {
    const char* user_id;
    const char* password;
    LoginCheck expected;
  };
  const Case cases[] = {
      {"demo", "demo1234", LoginCheck::kOk},
      {"DEMO", "demo1234", LoginCheck::kOk},
      {"demo", "DEMO1234", LoginCheck::kWrongPassword},
      {"demo", "demo1234 ", LoginCheck::kWrongPassword},
      {"demo", "demo123", LoginCheck::kWrongPassword},
      {"demo", "", LoginCheck::kWrongPassword},
      {"nobody", "demo1234", LoginCheck::kUnknownId},
      {"", "demo1234", LoginCheck::kUnknownId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user_id) + "/" + c.password);
    EXPECT_EQ(store_->CheckLogin(c.user_id, c.password), c.expected);
  }
}

// A refused change leaves the old password working; a successful one, here to a non-ASCII password
// with a space, replaces it.
TEST_F(MemberStoreTest, ChangePasswordNeedsTheCurrentOne) {
  EXPECT_EQ(store_->ChangePassword("nobody", "demo1234", "newpass"), PasswordChange::kUnknownId);
  EXPECT_EQ(store_->ChangePassword("demo", "wrong", "newpass"), PasswordChange::kWrongPassword);
  EXPECT_EQ(store_->CheckLogin("demo", "demo1234"), LoginCheck::kOk);

  ASSERT_EQ(store_->ChangePassword("demo", "demo1234", "비밀번호 1"), PasswordChange::kOk);
  EXPECT_EQ(store_->CheckLogin("demo", "비밀번호 1"), LoginCheck::kOk);
  EXPECT_EQ(store_->CheckLogin("demo", "demo1234"), LoginCheck::kWrongPassword);
}

// Each case gets one of ID, name or phone wrong, and the original password must still work
// afterwards, so a refused reset changes nothing.
TEST_F(MemberStoreTest, ResetNeedsIdNameAndPhoneToMatch) {
  struct Case {
    const char* user_id;
    const char* name;
    const char* phone;
    PasswordReset expected;
  };
  const Case cases[] = {
      {"nobody", "홍길동", "01012345678", PasswordReset::kNoMatch},
      {"demo", "홍길순", "01012345678", PasswordReset::kNoMatch},
      {"demo", "홍길동", "01012345679", PasswordReset::kNoMatch},
      {"demo", "", "01012345678", PasswordReset::kNoMatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user_id) + " " + c.name + " " + c.phone);
    EXPECT_EQ(store_->ResetPassword(c.user_id, c.name, c.phone, "temp5678"), c.expected);
    EXPECT_EQ(store_->CheckLogin("demo", "demo1234"), LoginCheck::kOk);
  }

  ASSERT_EQ(store_->ResetPassword("Demo", "홍길동", "01012345678", "temp5678"), PasswordReset::kOk);
  EXPECT_EQ(store_->CheckLogin("demo", "temp5678"), LoginCheck::kOk);
  EXPECT_EQ(store_->CheckLogin("demo", "demo1234"), LoginCheck::kWrongPassword);
  // A reset password is flagged temporary, and a later ChangePassword clears the flag.
  EXPECT_TRUE(store_->Find("demo")->password_is_temporary);

  // Choosing one's own password ends the temporary one.
  ASSERT_EQ(store_->ChangePassword("demo", "temp5678", "mine12345"), PasswordChange::kOk);
  EXPECT_FALSE(store_->Find("demo")->password_is_temporary);
}

// store_.reset() closes the store before Reopen; List then gives demo, registered first, ahead of
// kimcs.
TEST_F(MemberStoreTest, MembersAndPasswordsSurviveReopening) {
  ASSERT_EQ(store_->Register("kimcs", "김철수", "0111234567", "temp1", true), Registration::kOk);
  ASSERT_EQ(store_->ChangePassword("demo", "demo1234", "changed1"), PasswordChange::kOk);
  store_.reset();

  store_ = Reopen();
  ASSERT_NE(store_, nullptr);
  const std::vector<Member> members = store_->List();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].user_id, "demo");
  EXPECT_EQ(members[1].user_id, "kimcs");
  EXPECT_EQ(members[1].name, "김철수");
  EXPECT_EQ(store_->CheckLogin("demo", "changed1"), LoginCheck::kOk);
  EXPECT_EQ(store_->CheckLogin("kimcs", "temp1"), LoginCheck::kOk);
  // The uniqueness rules hold across the reopening too.
  EXPECT_EQ(store_->Register("third", "박영희", "0111234567", "x1234", true), Registration::kPhoneTaken);
}

// Searches the raw file after the store is closed: the phone number must appear, yet neither the
// current nor the old password may appear as plain bytes.
TEST_F(MemberStoreTest, PasswordsAreNotKeptInClear) {
  ASSERT_EQ(store_->ChangePassword("demo", "demo1234", "Plain-Text-Password"), PasswordChange::kOk);
  store_.reset();
  QFile file(QString::fromStdString(Path()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("01012345678"));  // the file is readable at all
  EXPECT_FALSE(bytes.contains("Plain-Text-Password"));
  EXPECT_FALSE(bytes.contains("demo1234"));
}

// Open returns null for a file of 4096 'x' bytes and names that file in its error text; it also
// returns null when the file's folder does not exist.
TEST(MemberStoreOpenTest, RefusesAFileThatIsNotAMemberDatabase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("notes.db"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();

  std::string error;
  EXPECT_EQ(MemberStore::Open(path.toStdString(), error), nullptr);
  EXPECT_NE(error.find("notes.db"), std::string::npos) << error;

  EXPECT_EQ(MemberStore::Open(dir.filePath(QStringLiteral("missing/folder/m.db")).toStdString(), error),
            nullptr);
}

// DigitsOf keeps ASCII digits and drops everything else, including spaces, dashes, parentheses and
// multibyte text.
TEST(DigitsOfTest, KeepsOnlyDigits) {
  EXPECT_EQ(DigitsOf("010-1234-5678"), "01012345678");
  EXPECT_EQ(DigitsOf(" (011) 123 4567 "), "0111234567");
  EXPECT_EQ(DigitsOf("\xC8\xAB\xB1\xE6\xB5\xBF"), "");  // CP949 Korean never yields digits
  EXPECT_EQ(DigitsOf(""), "");
}

}  // namespace
}  // namespace pex::sim
