/*
 * Runs the strategy feed over one QTcpSocket. A FeedReader cuts the stream into
 * kStrategyRecordSize records. Each record marks the keeper, updates health and is re-emitted
 * whole as a StrategyRecord. Every connection, first or repeated, starts by asking for the
 * strategy list. Socket errors arrive queued and are handled as in the market feed.
 */
#include "session/strategy_feed.h"

#include "model/strategy/strategy_record_writer.h"
#include "session/keep_alive.h"
#include "session/log_categories.h"

namespace pex {

StrategyFeed::StrategyFeed(const Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
  setObjectName(QStringLiteral("StrategyFeed"));
  socket_.setObjectName(QStringLiteral("CSockSig"));
  reader_ = std::make_unique<FeedReader>(
      socket_, kStrategyRecordSize,
      [this](std::span<const std::uint8_t> bytes) {
        // As in the market feed, delivery and health come before the record is announced, so
        // "back" is logged first.
        keeper_.RecordDelivered();
        if (const std::optional<std::string> back = health_.RecordArrived(clock_.Now())) {
          emit ConnectionLogged(*back);
          emit HealthChanged();
        }
        // The record is built from the reader's bytes; its type is left for the receiver to sort
        // out.
        const StrategyRecord record = StrategyRecord::FromBytes(bytes);
        qCDebug(StrategyLog) << "record" << RecordTypeForLog(record.bytes())
                             << record.bytes().size() << "bytes," << record.RawCount()
                             << "entries";
        emit RecordReceived(record);
      },
      this);
  // readyRead feeds the reader, which calls the lambda above once per whole record.
  connect(&socket_, &QTcpSocket::readyRead, reader_.get(), &FeedReader::ReadyRead);
  connect(&socket_, &QTcpSocket::connected, this, &StrategyFeed::OnConnected);
  // Queued, so that whoever shows the error does it outside the socket's own code.
  connect(&socket_, &QTcpSocket::errorOccurred, this, &StrategyFeed::OnSocketError,
          Qt::QueuedConnection);
  connect(&socket_, &QTcpSocket::disconnected, this,
          [] { qCDebug(StrategyLog) << "disconnected"; });
}

StrategyFeed::~StrategyFeed() = default;

void StrategyFeed::Connect(const std::string& host, int port) {
  qCDebug(StrategyLog).nospace() << "connecting to " << host.c_str() << ':' << port;
  // The port is narrowed to quint16, so it must lie in 0..65535.
  keeper_.Connect(QString::fromStdString(host), static_cast<quint16>(port));
}

void StrategyFeed::OnConnected() {
  // The list request below goes out on every connection, including each reconnection; keep-alive
  // only when reconnection is on.
  if (keeper_.enabled()) EnableShortKeepAlive(socket_);
  const StrategyRecord request = WriteStrategyListRequest();
  qCDebug(StrategyLog) << "connected; sending request" << RecordTypeForLog(request.bytes())
                       << request.bytes().size() << "bytes";
  Send(request.bytes());
}

void StrategyFeed::RequestStrategy(int item_index) {
  // Requests are not queued while disconnected; the drop shows only in the debug log.
  if (socket_.state() != QAbstractSocket::ConnectedState) {
    qCDebug(StrategyLog) << "not connected: request for strategy" << item_index << "dropped";
    return;
  }
  const StrategyRequest request = WriteStrategyRequest(item_index);
  qCDebug(StrategyLog) << "sending request" << RecordTypeForLog(request.bytes())
                       << request.bytes().size() << "bytes, strategy" << item_index;
  Send(request.bytes());
}

void StrategyFeed::Send(std::span<const std::uint8_t> request) {
  // QTcpSocket buffers the bytes and sends them from the event loop.
  socket_.write(reinterpret_cast<const char*>(request.data()),
                static_cast<qint64>(request.size()));
}

void StrategyFeed::OnSocketError(QAbstractSocket::SocketError error) {
  qCDebug(StrategyLog) << "socket error" << error << socket_.errorString();
  const QString text = socket_.errorString();
  if (keeper_.enabled()) {
    // Drops a partial record so the next connection starts at a record boundary; FeedLost gives a
    // line only when it has one.
    reader_->Reset();
    if (const std::optional<std::string> lost = keeper_.FeedLost(health_, clock_.Now())) {
      emit ConnectionLogged(*lost);
    }
    qCDebug(StrategyLog) << "connecting again in" << keeper_.SecondsToAttempt() << "s";
    emit HealthChanged();
  }
  // Emitted with or without reconnection, once per error, including each failed attempt.
  emit ConnectionLost(text);
}

}  // namespace pex
