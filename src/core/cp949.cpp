#include "core/cp949.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace pex {
namespace {

// One converter per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; each invalid or unconvertible sequence is replaced by
  // `replacement` and skipped by `skip_invalid(position)` bytes.
  template <typename SkipFn>
  std::string Convert(std::string_view in, std::string_view replacement, SkipFn skip_invalid) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
    std::string out;
    out.reserve(in.size() * 2);
    char buffer[512];
    const char* src = in.data();
    std::size_t src_left = in.size();
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      const std::size_t rc = iconv(cd_, const_cast<char**>(&src), &src_left, &dst, &dst_left);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: an invalid or incomplete sequence at `src`.
      out.append(replacement);
      const std::size_t skip = std::min<std::size_t>(src_left, skip_invalid(std::string_view(src, src_left)));
      src += skip;
      src_left -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::size_t Utf8SequenceLength(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Never skip past a byte that cannot continue the sequence.
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  }
  return n;
}

}  // namespace

std::string Cp949ToUtf8(std::string_view cp949) {
  thread_local Converter converter("UTF-8", "CP949");
  // Skip one byte so that a stray lead byte does not swallow a valid ASCII byte.
  return converter.Convert(cp949, "\xEF\xBF\xBD", [](std::string_view) -> std::size_t { return 1; });
}

std::string Utf8ToCp949(std::string_view utf8) {
  thread_local Converter converter("CP949", "UTF-8");
  return converter.Convert(utf8, "?", Utf8SequenceLength);
}

std::size_t Cp949Length(std::string_view utf8) { return Utf8ToCp949(utf8).size(); }

}  // namespace pex
