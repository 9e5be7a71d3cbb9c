#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/account/account_record.h"

namespace pex::sim {

inline constexpr int kDefaultServerCount = 3;
inline constexpr const char* kDefaultNotice =
    "[공지] KIVO 신호 서비스 모의 서버입니다. 체험 계정 demo / demo1234 로 접속하세요. "
    "실시간 신호는 장 시작 전 08:50부터 제공됩니다.";

// The server list that "SVRLIST1" carries: `count` servers (clamped to 0..5)
// named "KIVO 1서버", "KIVO 2서버", ..., all at `address`, and the notice.
// Text comes in as UTF-8 and leaves as CP949; a notice longer than its field
// is cut at a character boundary, never inside a Korean syllable.
ServerList BuildServerDirectory(int count, std::string_view address, std::string_view notice_utf8);

// The notice text for "SVRLIST1": `notice_utf8` in CP949, cut to the field's
// 200 bytes at a character boundary.
std::string NoticeText(std::string_view notice_utf8);

// The longest prefix of the CP949 text `cp949` that has at most `max_bytes`
// bytes and ends on a character boundary.
std::string CutCp949(std::string_view cp949, std::size_t max_bytes);

}  // namespace pex::sim
