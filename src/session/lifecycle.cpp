/*
 * Keeps a termination flag that stays set and a callback that ends the event loops; the flag is
 * set before the callback runs.
 */
#include "session/lifecycle.h"

#include <QCoreApplication>

namespace pex {

Lifecycle::Lifecycle(std::function<void()> end_event_loops)
    : end_event_loops_(end_event_loops ? std::move(end_event_loops)
                                       : [] { QCoreApplication::exit(0); }) {}

void Lifecycle::RequestTermination() {
  // Set first, so code that runs once the loops return already sees the request.
  requested_ = true;
  end_event_loops_();
}

}  // namespace pex
