/*
 * Turns market records into log lines and PositionEvent values. LogHistory maps each history row's
 * signal code to an event kind. LogPositionChanges compares two copies of a table row by row,
 * matching rows by stock code. Both go through AddEvent, which puts the display line on top of the
 * EventLog and records the line and the event in the returned LoggedEvents. It also counts the old
 * lines that Prepend dropped to make room.
 */
#include "model/market/event_log.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/cp949.h"
#include "core/number_format.h"
#include "model/market/market_rows.h"

namespace pex {
namespace {


// Any code not listed here yields nothing, and LogHistory skips the row.
std::optional<EventKind> KindOfSignalCode(std::int32_t code) {
  switch (code) {
    case 1: return EventKind::kNewEntry;
    case 2: return EventKind::kClosingEntry;
    case 3:
    case 4: return EventKind::kAdditionalEntry;
    case -1:
    case -3: return EventKind::kPartialExit;
    case -2:
    case -4: return EventKind::kFullExit;
    default: return std::nullopt;
  }
}

// The line is copied into the result before it is moved into the log. dropped counts each time
// Prepend had to remove the oldest line.
void Add(EventLog& log, LoggedEvents& events, std::string line) {
  events.lines.push_back(line);
  if (log.Prepend(std::move(line))) ++events.dropped;
}

void AddEvent(EventLog& log, LoggedEvents& events, DateTime time, EventKind kind,
              const std::string& code, const std::string& name_cp949, double price, double rate) {
  Add(log, events, EventLine(time, kind, name_cp949, price));
  // list_tab is left at -1 here. The name is converted from CP949 to UTF-8 for the event, as it is
  // for the line.
  events.events.push_back({time, kind, code, Cp949ToUtf8(name_cp949), price, rate, -1});
}

}  // namespace

const char* EventKindLabel(EventKind kind) {
  switch (kind) {
    case EventKind::kNewEntry: return "신규진입";
    case EventKind::kClosingEntry: return "종가진입";
    case EventKind::kAdditionalEntry: return "추가진입";
    case EventKind::kPartialExit: return "부분청산";
    case EventKind::kFullExit: return "전체청산";
  }
  // Reached only for a value outside the enum's five kinds, which gets an empty label.
  return "";
}

bool IsExit(EventKind kind) {
  return kind == EventKind::kPartialExit || kind == EventKind::kFullExit;
}

// The newest line goes to the front. Once the size passes the capacity, the back (the oldest line)
// is removed. With a capacity of 0, every line is dropped at once and true is returned.
bool EventLog::Prepend(std::string line) {
  lines_.push_front(std::move(line));
  if (lines_.size() <= capacity_) return false;
  lines_.pop_back();
  return true;
}

std::string EventLine(DateTime time, EventKind kind, const std::string& name_cp949, double price) {
  return "  [" + FormatTimeColons(time) + "]  " + EventKindLabel(kind) + " : " +
         Cp949ToUtf8(name_cp949) + "  " +
         FormatNumber(price, "#,##0") + "원";
}

LoggedEvents LogHistory(const MarketRecord& record, EventLog& log) {
  LoggedEvents events;
  for (const HistoryRow& row : DecodeHistoryRows(record)) {
    const std::optional<EventKind> kind = KindOfSignalCode(row.signal_code);
    if (!kind) continue;
    // History rows carry no stock code, so the code is empty and the rate is NaN.
    AddEvent(log, events, row.time, *kind, std::string(), row.name, row.price,
             std::numeric_limits<double>::quiet_NaN());
  }
  return events;
}

LoggedEvents LogPositionChanges(const MarketRecord& current, const MarketRecord& previous,
                                DateTime now, EventLog& log) {
  LoggedEvents events;
  // Comparing tables of different types, such as a previous copy still blank after start-up, would
  // report every held row as a new entry.
  if (!(previous.MessageType() == current.MessageType())) return events;
  const std::vector<SignalRow> previous_rows = DecodeSignalRows(previous);
  // Each current row is matched to the first previous row with the same code. A row that has
  // disappeared from the current copy logs nothing.
  for (const SignalRow& c : DecodeSignalRows(current)) {
    const SignalRow* p = nullptr;
    for (const SignalRow& candidate : previous_rows) {
      if (candidate.code == c.code) {
        p = &candidate;
        break;
      }
    }
    if (p != nullptr) {
      // If the average price drops to 0, that is a full exit at the partial-exit price; any other
      // change is an additional entry at the entry price. For example, 70000 to 0 gives kFullExit,
      // and 70000 to 71000 gives kAdditionalEntry. A row that goes from 0 to 5000 also counts as
      // an additional entry, not a new one.
      if (c.average_price != p->average_price) {
        if (c.average_price == 0) {
          AddEvent(log, events, now, EventKind::kFullExit, c.code.text, c.name,
                   c.partial_exit_price, c.change_rate);
        } else {
          AddEvent(log, events, now, EventKind::kAdditionalEntry, c.code.text, c.name,
                   c.entry_price, c.change_rate);
        }
      }
      // A partial exit needs a position still held and a changed partial-exit price. It can fire
      // in the same pass as an additional entry, so one row may yield two events.
      if (c.average_price > 0 && c.partial_exit_price != p->partial_exit_price) {
        AddEvent(log, events, now, EventKind::kPartialExit, c.code.text, c.name,
                 c.partial_exit_price, c.change_rate);
      }
    } else if (c.average_price > 0) {
      // A code not in the previous copy, with a position held, is a new entry priced at its
      // average price.
      AddEvent(log, events, now, EventKind::kNewEntry, c.code.text, c.name, c.average_price,
               c.change_rate);
    }
  }
  return events;
}

}  // namespace pex
