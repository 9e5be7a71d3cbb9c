/*
 * Checks the login window's account-maintenance panels, turns forms that passed into account
 * requests, and maps the service's replies to messages and field effects. Each check stops at the
 * first failing rule and returns its message with a FieldEffect naming the boxes to clear, select
 * and focus. The request builders convert UTF-8 to CP949 and apply their own trimming.
 * WindowChangeFor sizes the window for the panel about to be shown.
 */
#include "model/account/maintenance_rules.h"

#include "core/cp949.h"
#include "core/text.h"

namespace pex {
namespace t = maintenance_text;

namespace {

// Minimums count CP949 bytes, and a Korean syllable takes two, so one syllable already meets
// kMinName.
constexpr std::size_t kMinUserId = 5;
constexpr std::size_t kMinPassword = 5;
constexpr std::size_t kMinName = 2;
constexpr std::size_t kMinResetPhone = 10;

std::size_t TrimmedLength(std::string_view utf8) { return Cp949Length(Trim(utf8)); }

FormCheck Fail(const char* message, FieldEffect effect) {
  return FormCheck{false, message, std::move(effect)};
}

// FocusOn only moves the focus; SelectAndFocus also selects the field's whole text.
FieldEffect FocusOn(LoginField field) { return FieldEffect{{}, LoginField::kNone, field}; }
FieldEffect SelectAndFocus(LoginField field) { return FieldEffect{{}, field, field}; }

ReplyOutcome Message(const char* message, FieldEffect effect = {}) {
  return ReplyOutcome{true, message, false, std::move(effect)};
}
// Every successful reply returns to the login panel with the password box selected and focused.
ReplyOutcome BackToLogin(const char* message) {
  return ReplyOutcome{true, message, true, SelectAndFocus(LoginField::kPassWd)};
}

}  // namespace

std::string GetNumStr(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

bool IsMobileNumber(std::string_view digits) {
  if (digits.size() != 10 && digits.size() != 11) return false;
  // Equal lengths before and after stripping mean every byte is a digit.
  if (GetNumStr(digits).size() != digits.size()) return false;
  const std::string_view prefix = digits.substr(0, 3);
  if (prefix == "010") return digits.size() == 11;
  if (prefix == "011" || prefix == "017") return digits.size() == 10;
  return false;
}

FormCheck CheckChangePassword(const ChangePasswordForm& form) {
  using F = LoginField;
  // The user ID is trimmed before it is measured, but the passwords are not, so leading or
  // trailing spaces count towards their five bytes.
  if (TrimmedLength(form.user_id) < kMinUserId) return Fail(t::kUserIdInexact, FocusOn(F::kPassId));
  // Compared byte for byte before any length test, so short mismatched passwords report the
  // mismatch and clear both new boxes.
  if (form.new_password != form.confirmation) {
    return Fail(t::kNewPasswordsDiffer, {{F::kNewPass1, F::kNewPass2}, F::kNone, F::kNewPass1});
  }
  if (Cp949Length(form.current_password) < kMinPassword) {
    return Fail(t::kCurrentPasswordShort, SelectAndFocus(F::kOrgPass));
  }
  if (Cp949Length(form.new_password) < kMinPassword) {
    return Fail(t::kNewPasswordShort, {{F::kNewPass1, F::kNewPass2}, F::kNone, F::kNewPass1});
  }
  return {};
}

FormCheck CheckNewMember(const NewMemberForm& form) {
  using F = LoginField;
  if (TrimmedLength(form.user_id) < kMinUserId) return Fail(t::kNewIdShort, FocusOn(F::kNewId));
  if (TrimmedLength(form.name) < kMinName) return Fail(t::kNameMissing, FocusOn(F::kNewName));
  // Separators are dropped before the test: "010-1234-5678" becomes "01012345678", 11 digits with
  // prefix 010, so it passes.
  if (!IsMobileNumber(GetNumStr(Trim(form.phone)))) {
    return Fail(t::kNewPhoneInexact, FocusOn(F::kNewPhone));
  }
  return {};
}

FormCheck CheckResetPassword(const ResetPasswordForm& form) {
  using F = LoginField;
  if (TrimmedLength(form.user_id) < kMinUserId) return Fail(t::kUserIdInexact, FocusOn(F::kForgetId));
  // The name is emptied; the focus stays where it is.
  if (TrimmedLength(form.name) < kMinName) return Fail(t::kNameInexact, {{F::kForgetName}});
  // The reset phone is only measured; it is not reduced to digits or tested as a mobile number.
  if (TrimmedLength(form.phone) < kMinResetPhone) return Fail(t::kForgetPhoneInexact, {});
  return {};
}

AccountRecord ChangePasswordRequest(const ChangePasswordForm& form) {
  return BuildChangePasswordRequest(Utf8ToCp949(form.user_id), Utf8ToCp949(form.new_password),
                                    Utf8ToCp949(form.current_password));
}

AccountRecord NewMemberRequest(const NewMemberForm& form) {
  return BuildEntryRequest(Utf8ToCp949(form.user_id), Utf8ToCp949(form.name),
                           GetNumStr(Trim(form.phone)));
}

AccountRecord ResetPasswordRequest(const ResetPasswordForm& form) {
  return BuildInitPasswordRequest(Utf8ToCp949(Trim(form.user_id)), Utf8ToCp949(Trim(form.phone)),
                                  Utf8ToCp949(Trim(form.name)));
}

ReplyOutcome MaintenanceReplyOutcome(std::span<const std::uint8_t> record) {
  const auto code = [&](std::string_view c) { return ResultCodeIs(record, c); };
  switch (RecognizeAccountReply(record)) {
    case AccountReply::kChangePassword:
      if (code("00")) return BackToLogin(t::kPasswordChanged);
      if (code("01")) return Message(t::kNotRegistered);
      if (code("02")) return Message(t::kCurrentPasswordWrong, SelectAndFocus(LoginField::kOrgPass));
      break;
    case AccountReply::kEntry:
      if (code("00")) return BackToLogin(t::kRegistered);
      if (code("01")) return Message(t::kIdTaken);
      if (code("02")) return Message(t::kPhoneTaken);
      break;
    case AccountReply::kInitPassword:
      if (code("00")) return BackToLogin(t::kPasswordReset);
      if (code("01")) return Message(t::kDetailsMismatch, SelectAndFocus(LoginField::kForgetId));
      break;
    default:
      break;
  }
  // A code the reply type does not define breaks out to this empty, unrecognised outcome.
  return {};
}

WindowChange WindowChangeFor(bool enlarged, LoginPanel next) {
  const bool wanted = next == LoginPanel::kNewId;
  if (wanted == enlarged) return {};
  // A normal-sized window showing kNewId gets {260, -150}; an enlarged one going back to kLogin
  // gets {-260, 150}.
  if (wanted) return {kNewIdExtraHeight, -kNewIdRaise};
  return {-kNewIdExtraHeight, kNewIdRaise};
}

}  // namespace pex
