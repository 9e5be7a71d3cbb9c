#include "model/connection/reconnect_schedule.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <utility>

namespace pex {

ReconnectSchedule::ReconnectSchedule(std::function<double()> random_unit)
    : random_unit_(std::move(random_unit)) {
  if (!random_unit_) {
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    random_unit_ = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
  }
}

double ReconnectSchedule::BaseDelaySeconds(int attempt) {
  if (attempt < 0) attempt = 0;
  if (attempt >= 5) return kLongestDelaySeconds;
  return static_cast<double>(1 << attempt);  // 1, 2, 4, 8, 16
}

double ReconnectSchedule::NextDelaySeconds() {
  const double base = BaseDelaySeconds(attempt_);
  if (attempt_ < 5) ++attempt_;  // counting stops once the delay stays at 30 s
  const double unit = std::clamp(random_unit_(), 0.0, 1.0);
  return base * (1.0 - kJitter + 2.0 * kJitter * unit);
}

}  // namespace pex
