#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <string>

#include "core/date_time.h"
#include "model/market/market_state.h"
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
  // Asks for the stocks of theme `code` (CP949 bytes); the request is
  // dropped while the feed is not connected.
  void RequestThemeStocks(const std::string& code);

  const MarketTables& tables() const { return state_.tables(); }
  const EventLog& event_log() const { return state_.event_log(); }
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
  void ConnectionLost(const QString& error);

 private:
  void OnRecord(std::span<const std::uint8_t> record);
  void OnSocketError(QAbstractSocket::SocketError error);

  const Clock& clock_;
  MarketState state_;
  std::string address_;
  QTcpSocket socket_{this};
  std::unique_ptr<FeedReader> reader_;
};

}  // namespace pex
