#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <string>

#include "core/date_time.h"
#include "model/connection/feed_health.h"
#include "model/market/market_state.h"
#include "session/connection_keeper.h"
#include "session/feed_reader.h"

namespace pex {

// The market feed's connection for the whole run: its socket, the reader
// that cuts the stream into records, and the market state the records go
// into. It announces what each record changed; windows subscribe and show.
class MarketFeed : public QObject {
  Q_OBJECT

 public:
  MarketFeed(const Clock& clock, QObject* parent = nullptr);
  ~MarketFeed() override;

  // Connects to the feed of the chosen server.
  void Connect(const std::string& address, int port);
  // With reconnection on, a lost connection is connected again on the
  // backoff schedule (and kept alive with TCP keep-alive); the lists stay
  // as they were and the feed is stale until a whole record arrives again.
  // Off (the default), a lost connection stays lost.
  void SetReconnect(bool on) { keeper_.SetEnabled(on); }
  // Asks for the stocks of theme `code` (CP949 bytes); the request is
  // dropped while the feed is not connected.
  void RequestThemeStocks(const std::string& code);

  const MarketTables& tables() const { return state_.tables(); }
  const EventLog& event_log() const { return state_.event_log(); }
  const FeedHealth& health() const { return health_; }
  // Adds a line of the client's own to the event log (a feed lost or back).
  LoggedEvents LogLine(const std::string& line) { return state_.LogLine(line); }
  // The address connected to (empty before Connect).
  const std::string& address() const { return address_; }
  QAbstractSocket::SocketState connection_state() const { return socket_.state(); }

 signals:
  // The theme table took a record.
  void ThemesChanged();
  // A list table (today, holdings, new highs, featured, theme stocks) took a record.
  void TableChanged(pex::MarketTable table);
  // A today or holdings record brought entries or exits, now in the event log.
  void PositionsChanged(const pex::LoggedEvents& events);
  // A history record's rows went into the event log.
  void HistoryLogged(const pex::LoggedEvents& events);
  // The connection failed or was closed; `error` is the socket's description.
  // With reconnection on, every failed attempt reports it too.
  void ConnectionLost(const QString& error);
  // The feed went stale or live again, or its next attempt was scheduled.
  void HealthChanged();
  // A line for the event log: the feed lost, or back after an outage.
  void ConnectionLogged(const std::string& line);

 private:
  void OnRecord(std::span<const std::uint8_t> record);
  void OnConnected();
  void OnSocketError(QAbstractSocket::SocketError error);
  void SendThemeStocksRequest(const std::string& code);

  const Clock& clock_;
  MarketState state_;
  std::string address_;
  QTcpSocket socket_{this};
  std::unique_ptr<FeedReader> reader_;
  ConnectionKeeper keeper_{socket_, this};
  FeedHealth health_{"시세 서버"};
  std::string last_theme_request_;  // asked again after a reconnection
};

}  // namespace pex
