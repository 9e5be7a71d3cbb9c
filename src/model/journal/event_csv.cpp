/*
 * Turns position events into CSV rows. CsvField quotes a field only when it must, CsvLine joins
 * the fields with commas, and EventCsvLine formats an event's time, price and rate before joining
 * them.
 */
#include "model/journal/event_csv.h"

#include <cmath>
#include <cstdio>

namespace pex {

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line;
}

std::string EventCsvLine(const PositionEvent& event) {
  const CivilTime t = DecodeDateTime(event.time);
  char time[32];
  std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  char price[32] = "";
  // A price or rate that is NaN or infinite leaves its field empty. The price is rounded to a
  // whole number, and the rate keeps two decimals, so 1.254 becomes "1.25".
  if (std::isfinite(event.price)) std::snprintf(price, sizeof price, "%.0f", event.price);
  char rate[32] = "";
  if (std::isfinite(event.rate)) std::snprintf(rate, sizeof rate, "%.2f", event.rate);
  return CsvLine({time, EventKindLabel(event.kind), event.code, event.name, price, rate});
}

}  // namespace pex
