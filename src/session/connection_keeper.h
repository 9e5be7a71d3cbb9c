#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

#include "core/date_time.h"
#include "model/connection/feed_health.h"
#include "model/connection/reconnect_schedule.h"

class QAbstractSocket;

namespace pex {

// Keeps one connection coming back: after it fails or closes it is connected
// again on the backoff schedule, for as long as the keeper is on. Off, a lost
// connection stays lost.
class ConnectionKeeper : public QObject {
 public:
  ConnectionKeeper(QAbstractSocket& socket, QObject* parent = nullptr);

  void SetEnabled(bool on);
  bool enabled() const { return enabled_; }
  // Where the socket connects, now and on every attempt.
  void Connect(const QString& host, quint16 port);

  // The connection failed or closed: schedules the next attempt and returns
  // its delay in seconds; nothing when off. An attempt already scheduled
  // stands (a failure reported twice is one failure).
  std::optional<double> ConnectionLost();
  // A feed's connection was lost at `now`: the next attempt is scheduled and
  // `health` goes stale with the attempt's time. Returns the event-log line
  // that starts an outage (nothing for a failed attempt within one).
  std::optional<std::string> FeedLost(FeedHealth& health, DateTime now);
  // A whole record arrived: the next loss starts the schedule over.
  void RecordDelivered() { schedule_.RecordDelivered(); }
  // True while an attempt is scheduled.
  bool waiting() const { return timer_.isActive(); }
  // Seconds until the scheduled attempt (0 when none is).
  double SecondsToAttempt() const;

 private:
  void Attempt();

  QAbstractSocket& socket_;
  ReconnectSchedule schedule_;
  QTimer timer_;
  QString host_;
  quint16 port_ = 0;
  bool enabled_ = false;
};

}  // namespace pex
