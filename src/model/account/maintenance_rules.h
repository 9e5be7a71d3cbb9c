#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/account/account_record.h"

namespace pex {

// The panels of the login window; exactly one is shown at a time.
enum class LoginPanel { kLogin, kNewPass, kNewId, kForgetPass };

// The edit boxes of the login window that a maintenance check or reply acts on.
enum class LoginField {
  kNone,
  kPassWd,                                  // EdtPassWd, login panel
  kPassId, kOrgPass, kNewPass1, kNewPass2,  // PnlNewPass
  kNewId, kNewName, kNewPhone,              // PnlNewID
  kForgetId, kForgetName, kForgetPhone,     // PnlForgetPass
};

// What happens to the fields after a message: `cleared` are emptied first,
// then `select_all` has its whole text selected and `focus` gets the focus.
struct FieldEffect {
  std::vector<LoginField> cleared;
  LoginField select_all = LoginField::kNone;
  LoginField focus = LoginField::kNone;

  friend bool operator==(const FieldEffect&, const FieldEffect&) = default;
};

// The outcome of a panel's checks: either the request may go, or the message
// of the first check that failed (UTF-8) and its effect on the fields.
struct FormCheck {
  bool passed = true;
  std::string message;
  FieldEffect effect;

  friend bool operator==(const FormCheck&, const FormCheck&) = default;
};

// The fields of each panel as typed (UTF-8, untrimmed).
struct ChangePasswordForm {
  std::string user_id;           // EdtPassID
  std::string current_password;  // EdtOrgPass
  std::string new_password;      // EdtNewPass1
  std::string confirmation;      // EdtNewPass2
};
struct NewMemberForm {
  std::string user_id;  // EdtNewID
  std::string name;     // EdtNewName
  std::string phone;    // EdtNewPhone
};
struct ResetPasswordForm {
  std::string user_id;  // EdtForgetID
  std::string name;     // EdtForgetName
  std::string phone;    // EdtForgetPhone
};

// The digits "0" to "9" of `text`, in order; every other byte is dropped. No
// byte of a CP949 or UTF-8 multi-byte character is a digit, so Korean text
// yields none.
std::string GetNumStr(std::string_view text);

// A mobile number, as digits only: "010" and 11 digits, or "011" or "017" and
// 10 digits. Anything else (other prefixes, other lengths, non-digits) is not.
bool IsMobileNumber(std::string_view digits);

// The checks of each panel in their order; the first that fails decides.
// Lengths count CP949 bytes; a character CP949 lacks counts as one byte.
FormCheck CheckChangePassword(const ChangePasswordForm& form);
FormCheck CheckNewMember(const NewMemberForm& form);
FormCheck CheckResetPassword(const ResetPasswordForm& form);

// The requests of forms that passed their checks. Texts go out in CP949, cut
// to their field's capacity.
// "CHGPASS0": user ID, new password and current password, none trimmed.
AccountRecord ChangePasswordRequest(const ChangePasswordForm& form);
// "ENTRYID0": user ID and name as typed, the phone's digits only.
AccountRecord NewMemberRequest(const NewMemberForm& form);
// "INITPASS": user ID, phone (as typed, not reduced to digits) and name, each trimmed.
AccountRecord ResetPasswordRequest(const ResetPasswordForm& form);

// What a maintenance reply ("CHGPASS0", "ENTRYID0", "INITPASS") does. A code
// that the reply does not define, or a record of another type, is not
// `recognised` and changes nothing.
struct ReplyOutcome {
  bool recognised = false;
  std::string message;          // UTF-8, shown first
  bool back_to_login = false;   // then the login panel alone is shown
  FieldEffect effect;

  friend bool operator==(const ReplyOutcome&, const ReplyOutcome&) = default;
};
ReplyOutcome MaintenanceReplyOutcome(std::span<const std::uint8_t> record);

// How the window changes when `next` is shown: the new-member panel needs the
// window 260 pixels taller and 150 pixels higher on the screen, every other
// panel the normal window. `enlarged` says whether the window is enlarged now;
// a window already in the right shape does not change.
struct WindowChange {
  int height = 0;  // added to the client height
  int top = 0;     // added to the window's top edge

  friend bool operator==(const WindowChange&, const WindowChange&) = default;
};
inline constexpr int kNewIdExtraHeight = 260;
inline constexpr int kNewIdRaise = 150;
WindowChange WindowChangeFor(bool enlarged, LoginPanel next);

// The message texts.
namespace maintenance_text {
inline constexpr const char* kUserIdInexact = "이용자 ID를 정확히 입력하세요!";
inline constexpr const char* kNewPasswordsDiffer =
    "신규 비밀번호와 확인 비밀번호가 서로 다릅니다. 다시 입력하세요!";
inline constexpr const char* kCurrentPasswordShort = "기존 비밀번호는 최소 5자 이상이어야 합니다.";
inline constexpr const char* kNewPasswordShort = "신규 비밀번호는 최소 5자 이상이어야 합니다.";
inline constexpr const char* kNewIdShort = "이용자ID는 최소 5자 이상이여야 합니다.";
inline constexpr const char* kNameMissing = "성명을 입력하세요.";
inline constexpr const char* kNewPhoneInexact = "휴대전화 번호를 정확히 입력하세요.";
inline constexpr const char* kNameInexact = "성명을 정확히 입력하세요!";
inline constexpr const char* kForgetPhoneInexact = "휴대전화 번호를 정확히 입력하세요!";

inline constexpr const char* kPasswordChanged = "비밀번호가 정상적으로 변경되었습니다.";
inline constexpr const char* kNotRegistered = "등록된 사용자가 아닙니다. 이용자ID를 확인하세요!";
inline constexpr const char* kCurrentPasswordWrong =
    "기존 비밀번호가 틀립니다. 확인후 다시 변경하시기 바랍니다.";
inline constexpr const char* kRegistered =
    "정상적으로 회원 가입이 완료 되었습니다. (임시비밀번호 SMS 전송)";
inline constexpr const char* kIdTaken = "이미 등록된 ID입니다. 다른 ID로 가입하시기 바랍니다. ";
inline constexpr const char* kPhoneTaken =
    "동일한 휴대전화 번호가 이미 가입되어 있습니다. (이중가입 불가)";
inline constexpr const char* kPasswordReset = "비밀번호가 초기화되었습니다.(임시비밀번호 SMS 발송)";
inline constexpr const char* kDetailsMismatch =
    "입력한 내용과 기존 등록 정보가 불일치하여 비밀번호 초기화를 할 수 없습니다.";
}  // namespace maintenance_text

}  // namespace pex
