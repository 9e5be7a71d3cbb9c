#pragma once

#include <optional>
#include <string>

#include "core/date_time.h"

namespace pex {

// Whether a feed's lists are live or stale, for the window's mark and status
// line and for the event log's lost and back lines. A feed is stale from the
// moment its connection is lost until the first whole record of a new
// connection arrives.
class FeedHealth {
 public:
  // `server_name` names the feed in the texts, e.g. "시세 서버".
  explicit FeedHealth(std::string server_name) : server_name_(std::move(server_name)) {}

  // A whole record arrived at `now`. Returns the event-log line "back" when
  // this ends an outage, with its length; nothing otherwise.
  std::optional<std::string> RecordArrived(DateTime now);
  // The connection was lost at `now`. Returns the event-log line "lost" for
  // the first loss of an outage; nothing while the feed is stale already
  // (a failed attempt to reconnect is no new outage).
  std::optional<std::string> Lost(DateTime now);
  // The next attempt comes at `when`.
  void RetryAt(DateTime when) { retry_at_ = when; }

  bool stale() const { return stale_; }
  // The status line while stale, e.g. "시세 서버 연결 끊김 · 10:31:05 이후 수신
  // 없음 · 8초 후 다시 연결" (the time of the last record, or of the loss when
  // none ever came; the seconds rounded up, never below 0). Empty while live.
  std::string StatusLine(DateTime now) const;

 private:
  std::string server_name_;
  bool stale_ = false;
  std::optional<DateTime> last_record_;
  DateTime lost_at_ = 0;
  std::optional<DateTime> retry_at_;
};

// "1분 5초", "42초", "2시간 3분": the length of an outage for the log.
std::string FormatOutage(double seconds);

}  // namespace pex
