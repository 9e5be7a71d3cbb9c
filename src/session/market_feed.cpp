/*
 * Runs the market feed over one QTcpSocket. Incoming bytes go to a FeedReader, which hands each
 * whole kMarketRecordSize record to OnRecord. OnRecord marks the delivery with the keeper, updates
 * health, applies the record to the market state and emits the signal for its type. Socket errors
 * arrive queued; with reconnection on, the reader is reset and the keeper plans the next attempt.
 * Each new connection gets short keep-alive and, after an outage, repeats the last theme request.
 */
#include "session/market_feed.h"

#include "core/record_reader.h"
#include "model/market/market_record_writer.h"
#include "session/keep_alive.h"
#include "session/log_categories.h"

namespace pex {

MarketFeed::MarketFeed(const Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
  setObjectName(QStringLiteral("MarketFeed"));
  socket_.setObjectName(QStringLiteral("CSockSise"));
  // The reader calls OnRecord through this lambda once per whole record, never with a partial one.
  reader_ = std::make_unique<FeedReader>(
      socket_, kMarketRecordSize,
      [this](std::span<const std::uint8_t> record) { OnRecord(record); }, this);
  // readyRead goes to the reader, not to this class, so the cutting into records happens there.
  connect(&socket_, &QTcpSocket::readyRead, reader_.get(), &FeedReader::ReadyRead);
  // Queued, so that whoever shows the error does it outside the socket's own code.
  connect(&socket_, &QTcpSocket::errorOccurred, this, &MarketFeed::OnSocketError,
          Qt::QueuedConnection);
  connect(&socket_, &QTcpSocket::connected, this, &MarketFeed::OnConnected);
  connect(&socket_, &QTcpSocket::disconnected, this,
          [] { qCDebug(MarketLog) << "disconnected"; });
}

MarketFeed::~MarketFeed() = default;

void MarketFeed::Connect(const std::string& address, int port) {
  address_ = address;
  // The port is narrowed to quint16 below, so it must lie in 0..65535.
  qCDebug(MarketLog).nospace() << "connecting to " << address.c_str() << ':' << port;
  keeper_.Connect(QString::fromStdString(address), static_cast<quint16>(port));
}

void MarketFeed::OnConnected() {
  qCDebug(MarketLog) << "connected";
  // With reconnection off, a connection only logs: no keep-alive and no repeated request.
  if (!keeper_.enabled()) return;
  EnableShortKeepAlive(socket_);
  // Back after an outage: the theme on show is asked for again.
  if (health_.stale() && !last_theme_request_.empty()) SendThemeStocksRequest(last_theme_request_);
}

void MarketFeed::RequestThemeStocks(const std::string& code) {
  if (socket_.state() != QAbstractSocket::ConnectedState) return;
  // Only a request that was actually sent is remembered; a dropped one is not replayed after a
  // reconnection.
  last_theme_request_ = code;
  SendThemeStocksRequest(code);
}

void MarketFeed::SendThemeStocksRequest(const std::string& code) {
  const MarketRecord request = WriteThemeStocksRequest(code);
  qCDebug(MarketLog) << "sending request" << RecordTypeForLog(request.bytes())
                     << request.bytes().size() << "bytes, theme" << code.c_str();
  socket_.write(reinterpret_cast<const char*>(request.bytes().data()),
                static_cast<qint64>(request.bytes().size()));
}

void MarketFeed::OnRecord(std::span<const std::uint8_t> record) {
  qCDebug(MarketLog) << "record" << RecordTypeForLog(record) << record.size() << "bytes,"
                     << RecordReader(record).ReadInt32(kMarketRowCountOffset) << "rows";
  const DateTime now = clock_.Now();
  // The keeper and health hear of the record before the state applies it, so "back" is logged
  // ahead of the record's own changes.
  keeper_.RecordDelivered();
  if (const std::optional<std::string> back = health_.RecordArrived(now)) {
    emit ConnectionLogged(*back);
    emit HealthChanged();
  }
  // For the table cases below, update.stored is dereferenced, so Apply must fill it for those
  // record types.
  const MarketUpdate update = state_.Apply(record, now);
  switch (update.type) {
    case MarketRecordType::kThemeList:
      emit ThemesChanged();
      break;
    case MarketRecordType::kToday:
    case MarketRecordType::kHoldings:
      // TableChanged comes for every today or holdings record; PositionsChanged only when it
      // brought entries or exits.
      if (update.positions_changed()) emit PositionsChanged(update.events);
      emit TableChanged(*update.stored);
      break;
    case MarketRecordType::kNewHigh:
    case MarketRecordType::kFeatured:
    case MarketRecordType::kThemeStocks:
      emit TableChanged(*update.stored);
      break;
    case MarketRecordType::kHistory:
      emit HistoryLogged(update.events);
      break;
    // A record of an unknown type changes nothing and emits nothing.
    case MarketRecordType::kUnknown:
      break;
  }
}

void MarketFeed::OnSocketError(QAbstractSocket::SocketError error) {
  qCDebug(MarketLog) << "socket error" << error << socket_.errorString();
  // The text is captured here and carried by ConnectionLost whether or not reconnection is on.
  const QString text = socket_.errorString();
  if (keeper_.enabled()) {
    // Drops any partial record, so the next connection starts reading at a record boundary.
    reader_->Reset();
    // FeedLost gives a line only when it has one to log; HealthChanged is emitted regardless,
    // since the next attempt time changed.
    if (const std::optional<std::string> lost = keeper_.FeedLost(health_, clock_.Now())) {
      emit ConnectionLogged(*lost);
    }
    qCDebug(MarketLog) << "connecting again in" << keeper_.SecondsToAttempt() << "s";
    emit HealthChanged();
  }
  emit ConnectionLost(text);
}

}  // namespace pex
