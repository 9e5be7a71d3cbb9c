#pragma once

#include <string>
#include <string_view>

namespace pex {

// A password is long enough when at least 5 CP949 bytes remain after trimming.
// `password_utf8` is the text as typed.
bool PasswordLongEnough(std::string_view password_utf8);

// The notice ticker's next left edge: back to the window's outer width once
// the label has scrolled out past its own width, otherwise 2 pixels left.
int NextNoticeLeft(int left, int label_width, int window_outer_width);

}  // namespace pex
