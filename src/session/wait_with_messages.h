#pragma once

namespace pex {

// Returns after `seconds`, handling events meanwhile (sockets, timers, paint)
// without spinning. Returns at once when the application is ending.
void WaitWithMessages(double seconds);

}  // namespace pex
