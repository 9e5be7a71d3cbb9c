#include "model/connection/feed_health.h"

#include <algorithm>
#include <cmath>

#include "core/date_time.h"

namespace pex {
namespace {

constexpr double kSecondsPerDay = 86400.0;

std::string Stamp(DateTime time) { return "  [" + FormatTimeColons(time) + "]  "; }

}  // namespace

std::optional<std::string> FeedHealth::RecordArrived(DateTime now) {
  last_record_ = now;
  if (!stale_) return std::nullopt;
  stale_ = false;
  retry_at_.reset();
  return Stamp(now) + server_name_ + " 다시 연결 (끊긴 시간 " +
         FormatOutage((now - lost_at_) * kSecondsPerDay) + ")";
}

std::optional<std::string> FeedHealth::Lost(DateTime now) {
  if (stale_) return std::nullopt;
  stale_ = true;
  lost_at_ = now;
  return Stamp(now) + server_name_ + " 연결 끊김";
}

std::string FeedHealth::StatusLine(DateTime now) const {
  if (!stale_) return {};
  std::string line = server_name_ + " 연결 끊김 · " +
                     FormatTimeColons(last_record_.value_or(lost_at_)) + " 이후 수신 없음";
  if (retry_at_) {
    const double seconds = std::max(0.0, std::ceil((*retry_at_ - now) * kSecondsPerDay - 1e-6));
    line += " · " + std::to_string(static_cast<long long>(seconds)) + "초 후 다시 연결";
  }
  return line;
}

std::string FormatOutage(double seconds) {
  const long long total = seconds > 0 ? std::llround(seconds) : 0;
  const long long hours = total / 3600;
  const long long minutes = total / 60 % 60;
  const long long rest = total % 60;
  if (hours > 0) return std::to_string(hours) + "시간 " + std::to_string(minutes) + "분";
  if (minutes > 0) return std::to_string(minutes) + "분 " + std::to_string(rest) + "초";
  return std::to_string(rest) + "초";
}

}  // namespace pex
