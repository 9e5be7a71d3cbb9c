/*
 * Puts an AccountDesk on TCP with Qt: each accepted socket gets an increasing ConnectionId, a
 * Client entry and a RecordSender, and the desk is told of it. Incoming bytes are reassembled into
 * whole records and handed to the desk. Apply writes each outcome's records through the right
 * sender, after the fault mode has altered them. OnDisconnected and Close erase the client before
 * applying desk_.Disconnected, so sends to a gone client are skipped. The fault mode set before
 * Listen decides whether the port refuses connections, answers nothing, drips, adds junk records
 * or cuts a connection after a login.
 */
#include "sim/account/account_service.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <QTimer>

#include <vector>

#include "sim/account/account_faults.h"
#include "sim/common/record_sender.h"
#include "sim/common/sim_log.h"

namespace pex::sim {
namespace {

constexpr int kCutAfterLoginMs = 500;  // drop mode: the client's main window is up by then

void Log(const QString& text) { LogLine(QStringLiteral("account"), text); }

QByteArray ToBytes(const AccountRecord& record) {
  return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
}

}  // namespace

AccountService::AccountService(AccountDesk& desk, QObject* parent)
    : QObject(parent), desk_(desk), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &AccountService::OnNewConnection);
}

AccountService::~AccountService() {
  // The sockets are children of this object; make sure none calls back into
  // a half-destroyed service while Qt deletes them.
  for (auto& [id, client] : clients_) client->socket->disconnect(this);
}

bool AccountService::Listen(quint16 port, QString& error) {
  // kRefuse never calls server_->listen, and port() then reports the refusing port instead.
  if (fault_ == FaultMode::kRefuse) {
    refusing_ = std::make_unique<RefusingPort>();
    if (refusing_->Open(port, error)) {
      Log(QStringLiteral("port %1 refuses every connection").arg(refusing_->port()));
      return true;
    }
    refusing_.reset();
    error = QStringLiteral("account service: %1").arg(error);
    return false;
  }
  // Only the loopback address is bound.
  if (server_->listen(QHostAddress::LocalHost, port)) return true;
  error = QStringLiteral("account service cannot listen on 127.0.0.1:%1: %2")
              .arg(port)
              .arg(server_->errorString());
  return false;
}

quint16 AccountService::port() const {
  return refusing_ ? refusing_->port() : server_->serverPort();
}

void AccountService::OnNewConnection() {
  // One newConnection signal can stand for several pending sockets, so they are all taken here.
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    const QString peer =
        QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
    // A rejected socket never reaches the desk and takes no ID.
    if (drop_connections_ || static_cast<int>(clients_.size()) >= kMaxConnections) {
      Log(QStringLiteral("connection from %1 closed at once (%2)")
              .arg(peer, drop_connections_ ? QStringLiteral("connections are being dropped")
                                           : QStringLiteral("too many clients")));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // IDs grow and are never reused, so a late signal for an old ID can never reach a newer
    // client.
    const ConnectionId id = next_id_++;
    auto client = std::make_unique<Client>();
    client->socket = socket;
    client->peer = peer;
    client->sender = new RecordSender(socket, fault_ == FaultMode::kDrip);
    // Parented to this so the service deletes the sockets; the destructor disconnects them first.
    socket->setParent(this);
    clients_.emplace(id, std::move(client));
    desk_.Connected(id, peer.toStdString());
    Log(QStringLiteral("%1 connected%2")
            .arg(peer, fault_ == FaultMode::kSilent ? QStringLiteral("; it will get no answer")
                                                    : QString()));
    // The lambdas capture the ID, not an iterator, and look the client up again, since it may be
    // gone by then.
    connect(socket, &QTcpSocket::readyRead, this, [this, id] { OnReadyRead(id); });
    connect(socket, &QTcpSocket::disconnected, this, [this, id] { OnDisconnected(id); });
  }
}

void AccountService::OnReadyRead(ConnectionId id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  const QByteArray bytes = it->second->socket->readAll();
  // Silent mode still drains the socket but feeds nothing to the reassembler.
  if (fault_ == FaultMode::kSilent) return;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  // Collect the outcomes first: applying one may write to other connections.
  std::vector<DeskOutcome> outcomes;
  it->second->reassembler.Feed(std::span<const std::uint8_t>(data, bytes.size()),
                               [&](std::span<const std::uint8_t> record) {
                                 outcomes.push_back(desk_.Handle(id, record));
                               });
  for (const DeskOutcome& outcome : outcomes) Apply(outcome);
}

void AccountService::OnDisconnected(ConnectionId id) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  QTcpSocket* socket = it->second->socket;
  const QString peer = it->second->peer;
  // Bytes still held are the start of a record that never completed.
  if (it->second->reassembler.held() > 0) {
    Log(QStringLiteral("%1 left with %2 bytes of an unfinished record")
            .arg(peer)
            .arg(it->second->reassembler.held()));
  }
  clients_.erase(it);
  Apply(desk_.Disconnected(id));
  Log(QStringLiteral("%1 disconnected").arg(peer));
  // deleteLater, because this runs inside the socket's own signal.
  socket->deleteLater();
}

void AccountService::Apply(const DeskOutcome& outcome) {
  for (const Outgoing& send : outcome.sends) {
    const auto it = clients_.find(send.to);
    if (it == clients_.end()) continue;  // the client has gone meanwhile
    RecordSender& sender = *it->second->sender;
    // fault_turn_ counts every send over all clients, so successive records get different faults.
    sender.Send(ToBytes(ApplyAccountFault(fault_, send.record, fault_turn_)));
    if (fault_ == FaultMode::kGarbage) sender.Send(ToBytes(GarbageAccountRecord(send.record, fault_turn_)));
    ++fault_turn_;
    // Only an accepted login ("00") starts the cut.
    if (fault_ == FaultMode::kDropMidRecord &&
        RecognizeAccountReply(send.record) == AccountReply::kLogin && ResultCodeIs(send.record, "00")) {
      CutAfterLogin(send.to);
    }
  }
  for (const std::string& line : outcome.log) Log(QString::fromStdString(line));
}

void AccountService::CutAfterLogin(ConnectionId id) {
  // With this as context, the timer never fires after the service is gone; the client is looked up
  // again as it may have left.
  QTimer::singleShot(kCutAfterLoginMs, this, [this, id] {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Log(QStringLiteral("%1 gets half a record, then the connection is cut").arg(it->second->peer));
    const AccountRecord notice = BuildResultReply(kLoginMessage, "00");
    it->second->sender->CutInside(ToBytes(notice), [this, id] {
      const auto gone = clients_.find(id);
      if (gone != clients_.end()) gone->second->socket->abort();  // OnDisconnected cleans up
    });
  });
}

int AccountService::DropClients() {
  // Closing a connection changes clients_: collect the IDs first.
  std::vector<ConnectionId> ids;
  ids.reserve(clients_.size());
  for (const auto& [id, client] : clients_) ids.push_back(id);
  for (ConnectionId id : ids) Close(id, QStringLiteral("dropped by the operator"));
  return static_cast<int>(ids.size());
}

void AccountService::Close(ConnectionId id, const QString& why) {
  const auto it = clients_.find(id);
  if (it == clients_.end()) return;
  QTcpSocket* socket = it->second->socket;
  const QString peer = it->second->peer;
  clients_.erase(it);
  // No disconnected() back into OnDisconnected: the desk hears of it here.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  Apply(desk_.Disconnected(id));
  Log(QStringLiteral("%1 %2").arg(peer, why));
}

int AccountService::ForceOut(const QString& user_id) {
  const DeskOutcome outcome = desk_.ForceOut(user_id.toStdString());
  Apply(outcome);
  // Counts the FORCEOUT records the desk produced, including any whose client left before Apply.
  return static_cast<int>(outcome.sends.size());
}

}  // namespace pex::sim
