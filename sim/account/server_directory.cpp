/*
 * Builds the server list and notice for the account service, converting UTF-8 to CP949 and cutting
 * text only between characters.
 */
#include "sim/account/server_directory.h"

#include <algorithm>

#include "core/cp949.h"

namespace pex::sim {

std::string CutCp949(std::string_view cp949, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < cp949.size()) {
    // A byte from 0x81 up leads a two-byte character.
    const std::size_t width = static_cast<unsigned char>(cp949[end]) >= 0x81 ? 2 : 1;
    // Stops before any character that would pass max_bytes or the end of the text. With max_bytes
    // 3 and "A" followed by two Korean characters, end goes to 1, then 3, then stops. A lone lead
    // byte at the end is dropped.
    if (end + width > max_bytes || end + width > cp949.size()) break;
    end += width;
  }
  return std::string(cp949.substr(0, end));
}

std::string NoticeText(std::string_view notice_utf8) {
  return CutCp949(Utf8ToCp949(notice_utf8), account_field::kNoticeCapacity);
}

ServerList BuildServerDirectory(int count, std::string_view address, std::string_view notice_utf8) {
  ServerList list;
  // A negative count gives an empty list.
  const int n = std::clamp(count, 0, kMaxServers);
  for (int i = 0; i < n; ++i) {
    list.names[i] = Utf8ToCp949("KIVO " + std::to_string(i + 1) + "서버");
    list.addresses[i] = std::string(address);
  }
  list.notice = NoticeText(notice_utf8);
  return list;
}

}  // namespace pex::sim
