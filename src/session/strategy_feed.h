#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <string>

#include "core/date_time.h"
#include "model/connection/feed_health.h"
#include "model/strategy/strategy_record.h"
#include "session/connection_keeper.h"
#include "session/feed_reader.h"

namespace pex {

// The strategy feed's connection for the whole run. On connection it asks
// for the list of strategies; each whole record that arrives is announced.
class StrategyFeed : public QObject {
  Q_OBJECT

 public:
  explicit StrategyFeed(const Clock& clock, QObject* parent = nullptr);
  ~StrategyFeed() override;

  void Connect(const std::string& host, int port);
  // Reconnection on or off, as for the market feed.
  void SetReconnect(bool on) { keeper_.SetEnabled(on); }
  const FeedHealth& health() const { return health_; }
  // Asks for the result of strategy `item_index` (its line in the list). A
  // request made while the feed is not connected is lost; the next refresh
  // asks again.
  void RequestStrategy(int item_index);

  QAbstractSocket::SocketState connection_state() const { return socket_.state(); }

 signals:
  // A whole record arrived: a strategy list or a strategy result (or a
  // record of an unknown type, which the receiver drops).
  void RecordReceived(const pex::StrategyRecord& record);
  // The connection failed or was closed; `error` is the socket's description.
  // With reconnection on, every failed attempt reports it too.
  void ConnectionLost(const QString& error);
  // The feed went stale or live again, or its next attempt was scheduled.
  void HealthChanged();
  // A line for the event log: the feed lost, or back after an outage.
  void ConnectionLogged(const std::string& line);

 private:
  void OnConnected();
  void OnSocketError(QAbstractSocket::SocketError error);
  void Send(std::span<const std::uint8_t> request);

  const Clock& clock_;
  QTcpSocket socket_{this};
  std::unique_ptr<FeedReader> reader_;
  ConnectionKeeper keeper_{socket_, this};
  FeedHealth health_{"전략 서버"};
};

}  // namespace pex
