#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pex {

// What a double click on a stock row takes from the row and from the event
// log. Grid cells and log lines are UTF-8.

// The search text for the stock's log lines: the name cell (two blanks and
// the name) with one blank appended, less its first character, and at most
// 50 CP949 bytes of it (whole characters only). So for "  삼성전자" it is
// " 삼성전자 ": the blanks on both sides keep the name from matching inside a
// longer name.
std::string StockNameSearchText(std::string_view name_cell);

// The six-character stock code from the hidden code cell: its second to
// seventh CP949 bytes (the stored code has one leading character before the
// six digits). Shorter cells give what is there, possibly nothing. The result
// is in CP949, ready to be typed into another program.
std::string StockCodeFromCell(std::string_view code_cell);

// True when the code, trimmed of blanks and control characters at both ends,
// has fewer than six bytes: the row is empty and a double click does nothing.
bool IsEmptyStockCode(std::string_view code);

// The lines of `memo_log`, in order, that contain `search_text` (plain,
// case-sensitive substring search).
std::vector<std::string> StockLogLines(std::span<const std::string> memo_log,
                                       std::string_view search_text);

}  // namespace pex
