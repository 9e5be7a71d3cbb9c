/*
 * Reconnects one socket after a single-shot QTimer delay taken from ReconnectSchedule.
 * ConnectionLost arms the timer, and Attempt reconnects to the host and port that Connect stored.
 * SetEnabled(false) cancels a pending attempt.
 */
#include "session/connection_keeper.h"

#include <QAbstractSocket>
#include <cmath>

namespace pex {

ConnectionKeeper::ConnectionKeeper(QAbstractSocket& socket, QObject* parent)
    : QObject(parent), socket_(socket) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ConnectionKeeper::Attempt);
}

void ConnectionKeeper::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) timer_.stop();
}

void ConnectionKeeper::Connect(const QString& host, quint16 port) {
  host_ = host;
  port_ = port;
  // The host and port are kept so that Attempt can reach the same place later.
  socket_.connectToHost(host_, port_);
}

std::optional<double> ConnectionKeeper::ConnectionLost() {
  if (!enabled_) return std::nullopt;
  // A pending attempt is reported, not replaced, so the schedule is not advanced twice for one
  // loss.
  if (timer_.isActive()) return SecondsToAttempt();
  const double delay = schedule_.NextDelaySeconds();
  // The delay is rounded to whole milliseconds; for example, 1.5 s becomes 1500.
  timer_.start(static_cast<int>(std::lround(delay * 1000)));
  return delay;
}

std::optional<std::string> ConnectionKeeper::FeedLost(FeedHealth& health, DateTime now) {
  std::optional<std::string> line = health.Lost(now);
  if (const std::optional<double> delay = ConnectionLost()) {
    // The delay is divided by 86,400 because DateTime is offset in days; for example, 30 s adds
    // about 0.000347.
    health.RetryAt(now + *delay / 86400.0);
  }
  return line;
}

double ConnectionKeeper::SecondsToAttempt() const {
  return timer_.isActive() ? timer_.remainingTime() / 1000.0 : 0.0;
}

void ConnectionKeeper::Attempt() {
  // Whatever is left of the old connection goes first.
  socket_.abort();
  socket_.connectToHost(host_, port_);
}

}  // namespace pex
