#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace pex::testing {

// The core application of a GoogleTest program whose tests run Qt sockets
// and timers; made on first use.
inline QCoreApplication& CoreApp() {
  static int argc = 1;
  static char name[] = "kivopex_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until `done` holds, for at most `max_ms` (a bound, not a measurement).
inline bool WaitUntil(const std::function<bool()>& done, int max_ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > max_ms) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

}  // namespace pex::testing
