#include "model/broker/stock_row_text.h"

#include <algorithm>

#include "core/cp949.h"
#include "core/text.h"

namespace pex {
namespace {

constexpr std::size_t kNameSearchBytes = 50;
constexpr std::size_t kCodeLength = 6;

// The byte length of the UTF-8 character that starts with `lead`; a stray
// continuation byte or an invalid lead counts as one byte.
std::size_t Utf8CharLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string StockNameSearchText(std::string_view name_cell) {
  const std::string padded = std::string(name_cell) + " ";
  std::size_t pos = Utf8CharLength(static_cast<unsigned char>(padded[0]));
  std::string result;
  std::size_t cp949_bytes = 0;
  while (pos < padded.size()) {
    const std::size_t length =
        std::min(Utf8CharLength(static_cast<unsigned char>(padded[pos])), padded.size() - pos);
    const std::string_view character(padded.data() + pos, length);
    cp949_bytes += Cp949Length(character);
    if (cp949_bytes > kNameSearchBytes) break;
    result.append(character);
    pos += length;
  }
  return result;
}

std::string StockCodeFromCell(std::string_view code_cell) {
  const std::string bytes = Utf8ToCp949(code_cell);
  if (bytes.size() <= 1) return std::string();
  return bytes.substr(1, kCodeLength);
}

bool IsEmptyStockCode(std::string_view code) { return Trim(code).size() < kCodeLength; }

std::vector<std::string> StockLogLines(std::span<const std::string> memo_log,
                                       std::string_view search_text) {
  std::vector<std::string> lines;
  for (const std::string& line : memo_log) {
    if (line.find(search_text) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

}  // namespace pex
