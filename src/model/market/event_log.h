#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/market/market_record.h"

namespace pex {

// The event log of entries and exits, newest line first. It keeps at most
// `capacity` lines: a client that runs all day must not grow without bound,
// so the oldest lines go first.
class EventLog {
 public:
  static constexpr std::size_t kDefaultCapacity = 10'000;

  explicit EventLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // Puts `line` on top. Returns whether the oldest line was dropped for it.
  bool Prepend(std::string line);

  const std::deque<std::string>& lines() const { return lines_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::deque<std::string> lines_;
};

enum class EventKind { kNewEntry, kClosingEntry, kAdditionalEntry, kPartialExit, kFullExit };

// One log line: "  [hh:nn:ss]  <label> : <name>  <price>원", UTF-8. `name` is
// the stock's name field as received (CP949). A price that is not finite
// shows as empty text.
std::string EventLine(DateTime time, EventKind kind, const std::string& name_cp949, double price);

// The label of an event as the log line shows it: "신규진입", "전체청산", ...
const char* EventKindLabel(EventKind kind);
bool IsExit(EventKind kind);

// One entry or exit, as the alerts and the day's record see it.
struct PositionEvent {
  DateTime time = 0.0;
  EventKind kind = EventKind::kNewEntry;
  std::string code;  // as received ("A005930"); empty for history rows, which carry none
  std::string name;  // UTF-8
  double price = 0.0;
  double rate = 0.0;  // the stock's change rate in percent; NaN where the record has none
  int list_tab = -1;  // the tab that lists the stock: 0 today's trades, 1 holdings; -1 none
};

// Lines added by one operation, in the order they were put on top (so the
// last one is the log's top line), and the entries and exits among them.
struct LoggedEvents {
  std::deque<std::string> lines;
  int dropped = 0;  // old lines that made room for them
  std::vector<PositionEvent> events;
};

// Writes the history rows of a "PEXHIST_" record to the log, row by row on
// top, with the server's time stamps. Rows with an unknown signal code add
// nothing. History never sounds the alarm.
LoggedEvents LogHistory(const MarketRecord& record, EventLog& log);

// Compares the current and previous copy of the today or holdings table and
// logs the entries and exits found, stamped `now`. Nothing is logged when the
// two copies are of different types (the previous one still empty after
// start-up). The result's lines are the events: each one switches the alarm on.
LoggedEvents LogPositionChanges(const MarketRecord& current, const MarketRecord& previous,
                                DateTime now, EventLog& log);

}  // namespace pex
