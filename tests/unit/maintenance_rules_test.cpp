/*
 * Tests the account-maintenance side of the login window: the checks on the new-member,
 * change-password and reset-password forms, the fixed-size AccountRecord each form turns into, the
 * outcome read from a server reply, and the window resize on switching panels. Whole FormCheck and
 * ReplyOutcome values are compared, so the message, the FieldEffect and every flag must all match.
 * Requests are read back with RecordReader at fixed offsets: the type at 0 (8 bytes), then text
 * fields at 11 and 32 (20 bytes each) and at 59 (30 bytes).
 */
#include "model/account/maintenance_rules.h"

#include <gtest/gtest.h>

#include "core/cp949.h"
#include "core/record_reader.h"

namespace pex {
namespace {

namespace t = maintenance_text;
using F = LoginField;

// A default FormCheck is the passing result, with no message and an empty FieldEffect.
FormCheck Passed() { return {}; }
// Builds a failing check from the message and the FieldEffect the form is expected to apply.
FormCheck Failed(const char* message, FieldEffect effect) { return {false, message, effect}; }

// GetNumStr keeps only the ASCII bytes '0' to '9' in their order, so CP949 Korean bytes and
// full-width digits drop out; for example, "010-1234-5678" gives "01012345678".
TEST(GetNumStrTest, KeepsOnlyTheDigitBytesInOrder) {
  struct Case {
    std::string text;
    std::string digits;
  };
  const Case cases[] = {
      {"010-1234-5678", "01012345678"},
      {" 011 123 4567 ", "0111234567"},
      {"(017)123.4567", "0171234567"},
      {"", ""},
      {"phone", ""},
      {"전화 010", "010"},
      {Utf8ToCp949("공일공-일이삼사"), ""},  // Korean text, CP949 bytes: no digits
      {Utf8ToCp949("휴대폰:010"), "010"},
      {"０１０", ""},  // full-width digits are not "0" to "9"
  };
  for (const Case& c : cases) EXPECT_EQ(GetNumStr(c.text), c.digits) << c.text;
}

// The prefix fixes the length: 010 needs exactly 11 digits, while 011 and 017 need exactly 10. The
// prefixes 016, 019 and 02 are refused at each length shown. Any non-digit, such as the hyphen in
// the last case, fails the check.
TEST(MobileNumberTest, PrefixDecidesTheNumberOfDigits) {
  struct Case {
    const char* digits;
    bool accepted;
  };
  const Case cases[] = {
      {"01012345678", true},  {"0101234567", false}, {"010123456789", false},
      {"0111234567", true},   {"01112345678", false}, {"0171234567", true},
      {"01712345678", false}, {"0161234567", false}, {"01612345678", false},
      {"0191234567", false},  {"02123456789", false}, {"", false},
      {"010", false},         {"010-1234567", false},  // digits only
  };
  for (const Case& c : cases) EXPECT_EQ(IsMobileNumber(c.digits), c.accepted) << c.digits;
}

// CheckNewMember stops at the first failure, checking the ID, then the name, then the phone. The
// ID and name are trimmed and counted in CP949 bytes: the ID needs at least 5 and the name at
// least 2. The phone is reduced with GetNumStr and must then pass IsMobileNumber.
TEST(NewMemberCheckTest, ChecksInOrderWithTheirMessagesAndFocus) {
  struct Case {
    NewMemberForm form;
    FormCheck expected;
  };
  const FormCheck bad_id = Failed(t::kNewIdShort, {{}, F::kNone, F::kNewId});
  const FormCheck bad_name = Failed(t::kNameMissing, {{}, F::kNone, F::kNewName});
  const FormCheck bad_phone = Failed(t::kNewPhoneInexact, {{}, F::kNone, F::kNewPhone});
  const Case cases[] = {
      {{"trader", "홍길동", "010-1234-5678"}, Passed()},
      {{"trader", "김", "011-123-4567"}, Passed()},          // one Korean syllable is 2 bytes
      {{"trader", "K", "010-1234-5678"}, bad_name},          // one Latin letter is 1
      {{"trader", "  김  ", "010-1234-5678"}, Passed()},      // the name is trimmed for the check
      {{"trader", " K  ", "010-1234-5678"}, bad_name},
      {{"trader", "Kim", "011-1234-5678"}, bad_phone},       // 011 needs 10 digits
      {{"trader", "Kim", "016-123-4567"}, bad_phone},
      {{"trader", "Kim", "016-1234-5678"}, bad_phone},
      {{"trader", "Kim", "017 123 4567"}, Passed()},
      {{"trader", "Kim", " 010 1234 5678 "}, Passed()},
      {{"trader", "Kim", "010-1234-567"}, bad_phone},
      {{"trader", "Kim", ""}, bad_phone},
      {{"abcd", "", ""}, bad_id},                             // the first failing check decides
      {{" abcd ", "Kim", "010-1234-5678"}, bad_id},           // the ID is trimmed for the check
      {{"abcde", "", ""}, bad_name},
      {{"가나다", "Kim", "010-1234-5678"}, Passed()},           // 6 bytes
      {{"가나", "Kim", "010-1234-5678"}, bad_id},               // 4 bytes
      {{"\t\tab\t", "Kim", "010-1234-5678"}, bad_id},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckNewMember(c.form), c.expected)
        << c.form.user_id << " / " << c.form.name << " / " << c.form.phone;
  }
}

// The ID and name go into the record untrimmed even though the check trimmed them; only the phone
// is reduced to its digits.
TEST(NewMemberCheckTest, RequestCarriesTheTypedIdAndNameAndThePhonesDigits) {
  const AccountRecord r = NewMemberRequest({" trader", " 홍길동 ", "010-1234-5678"});
  ASSERT_EQ(r.size(), kAccountRecordSize);
  const RecordReader reader(r);
  EXPECT_TRUE(reader.ShortStringIs(0, 8, "ENTRYID0"));
  EXPECT_EQ(reader.ReadText(11, 20), " trader");                 // not trimmed
  EXPECT_EQ(reader.ReadText(32, 20), Utf8ToCp949(" 홍길동 "));   // CP949, not trimmed
  EXPECT_EQ(reader.ReadText(59, 30), "01012345678");
}

// The length byte at offset 32 is capped at the field's capacity, and the text kept is the first
// 20 CP949 bytes.
TEST(NewMemberCheckTest, TextsLongerThanTheirFieldAreCutToItsCapacity) {
  // Eleven syllables are 22 CP949 bytes; the field holds 20.
  const std::string name = "가나다라마바사아자차카";
  const AccountRecord r = NewMemberRequest({"trader", name, "010-1234-5678"});
  EXPECT_EQ(r[32], 20);
  EXPECT_EQ(RecordReader(r).ReadText(32, 20), Utf8ToCp949(name).substr(0, 20));
}

// The order is: the ID (trimmed, at least 5 bytes), then the new password against its confirmation
// byte for byte, then the current password's length, then the new password's length. Passwords are
// never trimmed, so "ab  " counts 4 bytes and "    a" counts 5.
TEST(ChangePasswordCheckTest, ChecksInOrderWithTheirMessagesAndEffects) {
  struct Case {
    ChangePasswordForm form;  // user ID, current, new, confirmation
    FormCheck expected;
  };
  const FormCheck bad_id = Failed(t::kUserIdInexact, {{}, F::kNone, F::kPassId});
  const FormCheck differ =
      Failed(t::kNewPasswordsDiffer, {{F::kNewPass1, F::kNewPass2}, F::kNone, F::kNewPass1});
  const FormCheck short_current =
      Failed(t::kCurrentPasswordShort, {{}, F::kOrgPass, F::kOrgPass});
  const FormCheck short_new =
      Failed(t::kNewPasswordShort, {{F::kNewPass1, F::kNewPass2}, F::kNone, F::kNewPass1});
  const Case cases[] = {
      {{"trader", "old-pass", "new-pass", "new-pass"}, Passed()},
      {{"trader", "old-pass", "abcd ", "abcd "}, Passed()},       // 5 bytes, not trimmed
      {{"trader", "old-pass", "abcde", "abcde "}, differ},        // a trailing blank differs
      {{"trader", "old-pass", "abcde", "ABCDE"}, differ},
      {{"trader", "abcd", "new-pass", "new-pass"}, short_current},
      {{"trader", "ab  ", "new-pass", "new-pass"}, short_current},
      {{"trader", "    a", "new-pass", "new-pass"}, Passed()},  // blanks count: not trimmed
      {{"trader", "old-pass", "abcd", "abcd"}, short_new},
      {{"trader", "old-pass", "", ""}, short_new},
      {{"trader", "old-pass", "가나다", "가나다"}, Passed()},       // 6 bytes
      {{"trader", "가나", "new-pass", "new-pass"}, short_current}, // 4 bytes
      {{"trad", "x", "a", "b"}, bad_id},                            // the first failing check decides
      {{"  trad  ", "old-pass", "new-pass", "new-pass"}, bad_id},
      {{"trader", "x", "a", "b"}, differ},
      {{"trader", "x", "a", "a"}, short_current},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckChangePassword(c.form), c.expected)
        << c.form.user_id << " / " << c.form.current_password << " / " << c.form.new_password
        << " / " << c.form.confirmation;
  }
}

// The new password takes the field at 32 and the current one the field at 59, the reverse of the
// form's order, and none of the texts is trimmed.
TEST(ChangePasswordCheckTest, RequestCarriesTheTextsAsTyped) {
  const AccountRecord r = ChangePasswordRequest({" trader ", " old-pass", "abcd ", "abcd "});
  const RecordReader reader(r);
  EXPECT_TRUE(reader.ShortStringIs(0, 8, "CHGPASS0"));
  EXPECT_EQ(reader.ReadText(11, 20), " trader ");
  EXPECT_EQ(reader.ReadText(32, 20), "abcd ");      // the new password
  EXPECT_EQ(reader.ReadText(59, 30), " old-pass");  // the current one, capacity 30
}

// The order is ID, then name, then phone. The name is trimmed and needs 2 CP949 bytes. The phone
// is only trimmed and must be at least 10 bytes long; GetNumStr and IsMobileNumber play no part
// here. A failing phone carries an empty FieldEffect.
TEST(ResetPasswordCheckTest, ChecksInOrderWithTheirMessagesAndEffects) {
  struct Case {
    ResetPasswordForm form;  // user ID, name, phone
    FormCheck expected;
  };
  const FormCheck bad_id = Failed(t::kUserIdInexact, {{}, F::kNone, F::kForgetId});
  const FormCheck bad_name = Failed(t::kNameInexact, {{F::kForgetName}, F::kNone, F::kNone});
  const FormCheck bad_phone = Failed(t::kForgetPhoneInexact, {});
  const Case cases[] = {
      {{"trader", "홍길동", "010-1234-5678"}, Passed()},
      {{"trader", "김", "010-123-456"}, Passed()},       // 11 bytes with the hyphens
      {{"trader", "Kim", "0101234567"}, Passed()},       // 10 bytes
      {{"trader", "Kim", "010123456"}, bad_phone},       // 9 bytes
      {{"trader", "Kim", "  010123456  "}, bad_phone},   // trimmed
      {{"trader", "Kim", "016-123-4567"}, Passed()},     // the prefix is not examined
      {{"trader", "Kim", "phone-num!"}, Passed()},       // nor whether these are digits
      {{"trader", "K", "010-1234-5678"}, bad_name},
      {{"trader", " ", "010-1234-5678"}, bad_name},
      {{"trad", "", ""}, bad_id},
      {{"trader", "", ""}, bad_name},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckResetPassword(c.form), c.expected)
        << c.form.user_id << " / " << c.form.name << " / " << c.form.phone;
  }
}

// Unlike the other two requests, all three texts are trimmed. The phone takes the field at 32 and
// the name the field at 59.
TEST(ResetPasswordCheckTest, RequestCarriesTrimmedTextsWithThePhoneBeforeTheName) {
  const AccountRecord r = ResetPasswordRequest({" trader\t", "  홍길동 ", " 010-123-456 "});
  const RecordReader reader(r);
  EXPECT_TRUE(reader.ShortStringIs(0, 8, "INITPASS"));
  EXPECT_EQ(reader.ReadText(11, 20), "trader");
  EXPECT_EQ(reader.ReadText(32, 20), "010-123-456");  // as typed, hyphens kept
  EXPECT_EQ(reader.ReadText(59, 30), Utf8ToCp949("홍길동"));
}

// Each reply is built with the given record type and two-character result code.
// MaintenanceReplyOutcome maps each defined pair to a handled flag, a message, a second flag set
// only on the "00" successes, and a FieldEffect. Each success carries the same effect on the
// password field.
TEST(MaintenanceReplyTest, EachDefinedCodeHasItsMessageAndEffect) {
  const FieldEffect password{{}, F::kPassWd, F::kPassWd};
  struct Case {
    std::string_view type;
    const char* code;
    ReplyOutcome expected;
  };
  const Case cases[] = {
      {kChangePasswordMessage, "00", {true, t::kPasswordChanged, true, password}},
      {kChangePasswordMessage, "01", {true, t::kNotRegistered, false, {}}},
      {kChangePasswordMessage, "02",
       {true, t::kCurrentPasswordWrong, false, {{}, F::kOrgPass, F::kOrgPass}}},
      {kEntryMessage, "00", {true, t::kRegistered, true, password}},
      {kEntryMessage, "01", {true, t::kIdTaken, false, {}}},
      {kEntryMessage, "02", {true, t::kPhoneTaken, false, {}}},
      {kInitPasswordMessage, "00", {true, t::kPasswordReset, true, password}},
      {kInitPasswordMessage, "01",
       {true, t::kDetailsMismatch, false, {{}, F::kForgetId, F::kForgetId}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaintenanceReplyOutcome(BuildResultReply(c.type, c.code)), c.expected)
        << c.type << " " << c.code;
  }
}

// Codes must match exactly: a one-character "0" or "1" is not read as "00" or "01". A login reply,
// or a type differing in one character, gives the default outcome.
TEST(MaintenanceReplyTest, UnknownCodesAndOtherTypesChangeNothing) {
  const std::pair<std::string_view, const char*> cases[] = {
      {kChangePasswordMessage, "03"}, {kChangePasswordMessage, "0"}, {kChangePasswordMessage, ""},
      {kEntryMessage, "99"},          {kEntryMessage, "1"},          {kInitPasswordMessage, "02"},
      {kInitPasswordMessage, "10"},   {kLoginMessage, "00"},         {"CHGPASS1", "00"},
  };
  for (const auto& [type, code] : cases) {
    EXPECT_EQ(MaintenanceReplyOutcome(BuildResultReply(type, code)), ReplyOutcome{})
        << type << " " << code;
  }
}

// WindowChangeFor returns a pair of size deltas. Opening the new-member panel from the normal size
// gives {260, -150}, and leaving it gives exactly the opposite. Every other pair of state and
// panel gives {0, 0}, so repeated switches cannot add up.
TEST(WindowChangeTest, OnlyTheNewMemberPanelEnlargesTheWindowAndOnlyOnce) {
  struct Case {
    bool enlarged;
    LoginPanel next;
    WindowChange change;
  };
  const Case cases[] = {
      {false, LoginPanel::kNewId, {260, -150}},
      {true, LoginPanel::kLogin, {-260, 150}},
      {true, LoginPanel::kNewPass, {-260, 150}},
      {true, LoginPanel::kNewId, {0, 0}},   // already enlarged
      {false, LoginPanel::kLogin, {0, 0}},  // a second "00" shrinks nothing
      {false, LoginPanel::kForgetPass, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowChangeFor(c.enlarged, c.next), c.change)
        << c.enlarged << " " << static_cast<int>(c.next);
  }
}

}  // namespace
}  // namespace pex
