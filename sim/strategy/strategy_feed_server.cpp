/*
 * Runs a localhost TCP feed that answers each client's strategy requests from a MarketModel and
 * injects the configured fault. Each connection gets an id in clients_, holding its socket, peer
 * text, request joiner and RecordSender. Incoming bytes go through the joiner to requests. Each
 * request is answered through Answer, which applies record faults and advances one fault_turn_
 * counter shared by every client. Drop is the only path that removes a client. Signal handlers
 * capture the id rather than a pointer, so late signals for a dropped client find nothing.
 */
#include "sim/strategy/strategy_feed_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

#include "sim/common/record_sender.h"
#include "sim/common/sim_log.h"
#include "sim/strategy/strategy_faults.h"
#include "model/strategy/strategy_rows.h"

namespace pex::sim {
namespace {

void Log(const QString& text) { LogLine(QStringLiteral("strategy"), text); }

QByteArray ToBytes(const StrategyRecord& record) {
  const auto bytes = record.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

StrategyFeedServer::StrategyFeedServer(StrategyFeedOptions options, const MarketModel& market,
                                       QObject* parent)
    : QObject(parent), options_(std::move(options)), server_(new QTcpServer(this)), model_(market) {
  // Every incoming connection is handled by OnNewConnection.
  connect(server_, &QTcpServer::newConnection, this, &StrategyFeedServer::OnNewConnection);
}

StrategyFeedServer::~StrategyFeedServer() { Stop(); }

bool StrategyFeedServer::Start(QString& error) {
  // In refuse mode the QTcpServer never listens. A RefusingPort takes the port instead.
  if (options_.fault == FaultMode::kRefuse) {
    refusing_ = std::make_unique<RefusingPort>();
    if (!refusing_->Open(static_cast<quint16>(options_.port), error)) {
      refusing_.reset();
      error = QStringLiteral("strategy feed: %1").arg(error);
      return false;
    }
    Log(QStringLiteral("port %1 refuses every connection").arg(port()));
    return true;
  }
  // Listens only on the loopback address.
  if (!server_->listen(QHostAddress::LocalHost, static_cast<quint16>(options_.port))) {
    error = QStringLiteral("strategy feed cannot listen on 127.0.0.1:%1: %2")
                .arg(options_.port)
                .arg(server_->errorString());
    return false;
  }
  Log(QStringLiteral("%1 strategies, market at %2")
          .arg(model_.strategy_count())
          .arg(QString::fromStdString(FormatTimeColons(model_.Now()))));
  return true;
}

// Also run by the destructor, so clients are torn down while the server still exists.
void StrategyFeedServer::Stop() {
  server_->close();
  refusing_.reset();
  while (!clients_.empty()) Drop(clients_.begin()->first);
}

// The count is taken first because each Drop removes the first entry, until none are left.
int StrategyFeedServer::DropClients() {
  const int dropped = client_count();
  while (!clients_.empty()) {
    Log(QStringLiteral("%1 dropped by the operator").arg(clients_.begin()->second->peer));
    Drop(clients_.begin()->first);
  }
  return dropped;
}

// Refuse mode also counts as listening.
bool StrategyFeedServer::listening() const { return server_->isListening() || refusing_; }

quint16 StrategyFeedServer::port() const {
  return refusing_ ? refusing_->port() : server_->serverPort();
}

void StrategyFeedServer::OnNewConnection() {
  // Drains every pending connection, since one signal can stand for several.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    const QString peer =
        QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    // Connections over the limit are aborted, and no entry or id is used.
    if (static_cast<int>(clients_.size()) >= kMaxConnections) {
      Log(QStringLiteral("connection from %1 closed at once (too many clients)").arg(peer));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    const ClientId id = next_id_++;
    auto client = std::make_unique<Client>();
    client->socket = socket;
    client->peer = peer;
    client->sender = new RecordSender(socket, options_.fault == FaultMode::kDrip);
    socket->setParent(this);
    clients_.emplace(id, std::move(client));
    Log(QStringLiteral("%1 connected").arg(peer));
    // The lambdas capture the id, so a signal arriving after Drop finds no client and does
    // nothing.
    connect(socket, &QTcpSocket::readyRead, this, [this, id] { OnReadyRead(id); });
    connect(socket, &QTcpSocket::disconnected, this, [this, id] { OnDisconnected(id); });
  }
}

void StrategyFeedServer::OnReadyRead(ClientId id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  Client& client = *it->second;
  const QByteArray bytes = client.socket->readAll();
  // The bytes are still read and discarded, so silent mode keeps the socket drained without
  // answering.
  if (options_.fault == FaultMode::kSilent) return;  // heard, never answered
  std::vector<StrategyClientRequest> requests;
  // Requests are gathered first and answered after Feed returns. If Feed reports an unreadable
  // record, the complete requests before it are still answered before the drop.
  const bool readable = client.joiner.Feed(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())),
      [&](const StrategyClientRequest& request) { requests.push_back(request); });
  for (const StrategyClientRequest& request : requests) {
    if (request.kind == StrategyClientRequest::Kind::kList) {
      Log(QStringLiteral("%1 asks for the strategy list").arg(client.peer));
      AnswerList(id, client);
      continue;
    }
    // The record is fetched for any index. Only the log line depends on whether the index is in
    // range.
    const StrategyRecord result = model_.ResultRecord(request.index);
    if (request.index >= 0 && request.index < model_.strategy_count()) {
      Log(QStringLiteral("%1 asks for strategy %2 \"%3\": %4 stocks")
              .arg(client.peer)
              .arg(request.index)
              .arg(QString::fromStdString(model_.strategy_names()[static_cast<std::size_t>(request.index)]))
              .arg(result.Count()));
    } else {
      Log(QStringLiteral("%1 asks for strategy %2, which does not exist: empty result")
              .arg(client.peer)
              .arg(request.index));
    }
    // The first result goes out whole. From the second on, half of it is sent and the client is
    // dropped. `break` skips any remaining requests.
    if (options_.fault == FaultMode::kDropMidRecord && client.results_sent >= 1) {
      Log(QStringLiteral("%1 gets half a result, then the connection is cut").arg(client.peer));
      client.sender->CutInside(ToBytes(result), [this, id] { Drop(id); });
      break;
    }
    ++client.results_sent;
    Answer(id, client, result);
  }
  if (!readable) {
    Log(QStringLiteral("%1 sent a record of an unknown type; disconnected").arg(client.peer));
    Drop(id);
  }
}

void StrategyFeedServer::Answer(ClientId, Client& client, const StrategyRecord& record) {
  const FaultMode fault = options_.fault;
  // fault_turn_ advances once per answer across all clients, so successive answers get different
  // faults.
  client.sender->Send(ToBytes(ApplyStrategyFault(fault, record, fault_turn_)));
  // In garbage mode the faulted answer is followed by an extra garbage record.
  if (fault == FaultMode::kGarbage) {
    client.sender->Send(ToBytes(GarbageStrategyRecord(record, fault_turn_)));
  }
  ++fault_turn_;
}

void StrategyFeedServer::AnswerList(ClientId id, Client& client) {
  if (options_.fault != FaultMode::kBurst) {
    Answer(id, client, model_.ListRecord());
    return;
  }
  // The results of every strategy in turn, 9,999 of them, and the list last:
  // when the client's chooser fills, the whole burst is in.
  std::vector<QByteArray> results;
  for (int i = 0; i < model_.strategy_count(); ++i) results.push_back(ToBytes(model_.ResultRecord(i)));
  // Keeps `results` non-empty so the modulo below never divides by zero.
  if (results.empty()) results.push_back(ToBytes(model_.ResultRecord(0)));
  const QByteArray list = ToBytes(model_.ListRecord());
  // The generator lambda is not mutable, so it advances its position through a shared counter. For
  // example, with 3 strategies, record i for i < kBurstRecords - 1 is result i % 3, and the last
  // record is the list.
  auto sent = std::make_shared<int>(0);
  // The peer is copied so the completion log does not depend on the client still existing. The
  // burst bypasses Answer, so no record fault is applied and fault_turn_ does not move.
  const QString peer = client.peer;
  client.sender->Stream(
      [results, list, sent]() -> std::optional<QByteArray> {
        if (*sent >= kBurstRecords) return std::nullopt;
        const int i = (*sent)++;
        return i == kBurstRecords - 1 ? list : results[static_cast<std::size_t>(i) % results.size()];
      },
      [peer] { Log(QStringLiteral("%1 got a burst of %2 records").arg(peer).arg(kBurstRecords)); });
}

void StrategyFeedServer::OnDisconnected(ClientId id) {
  const auto it = clients_.find(id);
  // The client may already have been dropped, for example by Stop or a mid-record cut.
  if (it == clients_.end()) return;
  Log(QStringLiteral("%1 disconnected").arg(it->second->peer));
  Drop(id);
}

void StrategyFeedServer::Drop(ClientId id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  QTcpSocket* socket = it->second->socket;
  // The entry is erased before the socket is touched, so any re-entry finds no client.
  clients_.erase(it);
  // The socket's signals to this object are cut before abort, so the abort cannot re-enter
  // OnDisconnected or OnReadyRead.
  socket->disconnect(this);
  socket->abort();
  // Deletion is deferred because Drop can run inside one of this socket's own signal handlers.
  socket->deleteLater();
}

}  // namespace pex::sim
