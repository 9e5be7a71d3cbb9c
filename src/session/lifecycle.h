#pragma once

#include <functional>

namespace pex {

// The process's termination request. Once made, it stays made: start-up
// checks it before each step that would wait for the user, and the window's
// close handler skips writing the settings.
class Lifecycle {
 public:
  // `end_event_loops` stops the running event loops; by default it asks the
  // application to exit, which also makes every later modal loop return at once.
  explicit Lifecycle(std::function<void()> end_event_loops = {});

  void RequestTermination();
  bool termination_requested() const { return requested_; }

 private:
  std::function<void()> end_event_loops_;
  bool requested_ = false;
};

}  // namespace pex
