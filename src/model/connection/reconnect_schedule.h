#pragma once

#include <functional>

namespace pex {

// When a dropped connection is tried again: after 1, 2, 4, 8 and 16 seconds,
// then every 30 seconds for as long as the program runs, each delay moved by
// up to 20 % either way so that many clients do not return at one moment.
// The schedule starts over only once a connection has delivered a whole
// record: a server that accepts and closes at once keeps it backing off.
class ReconnectSchedule {
 public:
  static constexpr double kLongestDelaySeconds = 30.0;
  static constexpr double kJitter = 0.2;

  // `random_unit` gives numbers in [0, 1) for the jitter; by default a
  // generator seeded from the clock of the machine.
  explicit ReconnectSchedule(std::function<double()> random_unit = {});

  // The delay before the next attempt, in seconds; each call moves on one step.
  double NextDelaySeconds();
  // The delay of step `attempt` (0 for the first) without jitter.
  static double BaseDelaySeconds(int attempt);
  // A connection delivered a whole record: the next loss starts at 1 second again.
  void RecordDelivered() { attempt_ = 0; }
  // Attempts scheduled since the schedule last started over.
  int attempts() const { return attempt_; }

 private:
  std::function<double()> random_unit_;
  int attempt_ = 0;
};

}  // namespace pex
