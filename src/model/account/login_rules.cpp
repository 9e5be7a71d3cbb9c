/*
 * Login-window rules: the password length test and each step of the notice ticker.
 */
#include "model/account/login_rules.h"

#include "core/cp949.h"
#include "core/text.h"

namespace pex {

bool PasswordLongEnough(std::string_view password_utf8) {
  return Cp949Length(Trim(password_utf8)) >= 5;
}

int NextNoticeLeft(int left, int label_width, int window_outer_width) {
  // With width 300, left -301 restarts and -300 steps to -302.
  if (left < -label_width) return window_outer_width;
  return left - 2;
}

}  // namespace pex
