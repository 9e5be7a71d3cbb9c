// CP949 conversions on Windows, through the system's code page 949 (the
// C library there has no iconv). Invalid and unconvertible input is replaced
// the same way as in cp949.cpp.
#include <windows.h>

#include <cstdint>

#include "core/cp949.h"

namespace pex {
namespace {

constexpr UINT kCodePage949 = 949;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

void AppendUtf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// How many bytes an invalid UTF-8 sequence at the start of `s` takes: what
// its lead byte announces, but never past a byte that cannot continue it.
std::size_t Utf8SequenceLength(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  }
  return n;
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at the
// start of `s`, or -1 when it is not well formed (overlong, a surrogate,
// beyond U+10FFFF, or cut short).
std::int32_t DecodeUtf8(std::string_view s, std::size_t length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::uint32_t cp = 0;
  std::uint32_t minimum = 0;
  std::size_t expected = 0;
  if (lead < 0x80) return lead;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  if (length != expected) return -1;
  for (std::size_t i = 1; i < length; ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return static_cast<std::int32_t>(cp);
}

}  // namespace

std::string Cp949ToUtf8(std::string_view cp949) {
  std::string out;
  out.reserve(cp949.size() * 2);
  std::size_t i = 0;
  while (i < cp949.size()) {
    const auto byte = static_cast<unsigned char>(cp949[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    // A two-byte character, or one invalid byte: skipping only that byte
    // keeps a valid ASCII byte after a stray lead byte.
    wchar_t wide[2] = {};
    const int count =
        i + 1 < cp949.size() && IsDBCSLeadByteEx(kCodePage949, byte)
            ? MultiByteToWideChar(kCodePage949, MB_ERR_INVALID_CHARS, cp949.data() + i, 2, wide, 2)
            : 0;
    if (count == 1) {
      AppendUtf8(out, static_cast<std::uint16_t>(wide[0]));
      i += 2;
    } else {
      out.append(kReplacementUtf8);
      ++i;
    }
  }
  return out;
}

std::string Utf8ToCp949(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::string_view rest = utf8.substr(i);
    const std::size_t length = Utf8SequenceLength(rest);
    const std::int32_t cp = DecodeUtf8(rest, length);
    i += length;
    if (cp < 0) {
      out.push_back('?');
      continue;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    wchar_t wide[2];
    int wide_count = 1;
    if (cp < 0x10000) {
      wide[0] = static_cast<wchar_t>(cp);
    } else {
      wide[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      wide_count = 2;
    }
    char bytes[8];
    BOOL used_default = FALSE;
    const int count = WideCharToMultiByte(kCodePage949, WC_NO_BEST_FIT_CHARS, wide, wide_count,
                                          bytes, sizeof bytes, nullptr, &used_default);
    if (count <= 0 || used_default) {
      out.push_back('?');
    } else {
      out.append(bytes, static_cast<std::size_t>(count));
    }
  }
  return out;
}

std::size_t Cp949Length(std::string_view utf8) { return Utf8ToCp949(utf8).size(); }

}  // namespace pex
