/*
 * Waits by running a local event loop that a single-shot timer quits; seconds are rounded to
 * milliseconds, e.g. 0.3 gives 300.
 */
#include "session/wait_with_messages.h"

#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace pex {

void WaitWithMessages(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace pex
