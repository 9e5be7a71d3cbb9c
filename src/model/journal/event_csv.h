#pragma once

#include <string>
#include <vector>

#include "model/market/event_log.h"

namespace pex {

// The day's entries and exits as CSV (RFC 4180), UTF-8: a spreadsheet on
// Windows reads the Korean names right when the file starts with a byte
// order mark, which the file's first write puts there.
inline constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr const char* kEventCsvHeader = "time,event,code,name,price,rate";

// A field as CSV writes it: quoted when it holds a comma, a quote or a line
// break, with its quotes doubled.
std::string CsvField(const std::string& text);
std::string CsvLine(const std::vector<std::string>& fields);

// One event's row: "2026-12-13 09:31:05,신규진입,A005930,삼성전자,71500,1.25".
// The code as received; the price in won; the rate in percent with two
// decimals, empty where there is none.
std::string EventCsvLine(const PositionEvent& event);

}  // namespace pex
