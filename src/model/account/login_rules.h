#pragma once

#include <string>
#include <string_view>

namespace pex {

// What a refused login says: reply code "01" and "02".
inline constexpr std::string_view kUnknownUserMessage =
    "등록된 사용자가 아닙니다. 이용자ID를 확인하세요!";
inline constexpr std::string_view kWrongPasswordMessage =
    "비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다.";

// A password is long enough when at least 5 CP949 bytes remain after trimming.
// `password_utf8` is the text as typed.
bool PasswordLongEnough(std::string_view password_utf8);

// The notice ticker's next left edge: back to the window's outer width once
// the label has scrolled out past its own width, otherwise 2 pixels left.
int NextNoticeLeft(int left, int label_width, int window_outer_width);

}  // namespace pex
