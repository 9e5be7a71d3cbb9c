#include "session/account_session.h"

#include <utility>

#include "session/keep_alive.h"
#include "session/log_categories.h"

namespace pex {

AccountSession::AccountSession(const ClientConfig& config, QObject* parent)
    : QObject(parent), config_(config) {
  setObjectName(QStringLiteral("AccountSession"));
  socket_.setObjectName(QStringLiteral("CSockLogin"));
  connect(&socket_, &QTcpSocket::connected, this, &AccountSession::OnConnected);
  connect(&socket_, &QTcpSocket::readyRead, this, &AccountSession::OnReadyRead);
  // Queued, so that an error box is not shown from inside the socket's own code.
  connect(&socket_, &QTcpSocket::errorOccurred, this, &AccountSession::OnSocketError,
          Qt::QueuedConnection);
  connect(&socket_, &QTcpSocket::disconnected, this,
          [] { qCDebug(AccountLog) << "disconnected"; });
}

AccountSession::~AccountSession() = default;

void AccountSession::Connect() {
  qCDebug(AccountLog).nospace() << "connecting to " << config_.account_host.c_str() << ':'
                                << config_.account_port;
  keeper_.Connect(QString::fromStdString(config_.account_host),
                  static_cast<quint16>(config_.account_port));
}

void AccountSession::SetReconnect(bool on) {
  reconnect_ = on;
  if (!on) keeper_.SetEnabled(false);
}

void AccountSession::Send(const AccountRecord& request) {
  if (socket_.state() != QAbstractSocket::ConnectedState) {
    qCDebug(AccountLog) << "not connected: request" << RecordTypeForLog(request) << "dropped";
    return;
  }
  if (DecodeAccountRequest(request).type == ShortString::Of(kLoginMessage)) login_sent_ = request;
  // The type only: a request's other fields hold the member's ID and password.
  qCDebug(AccountLog) << "sending request" << RecordTypeForLog(request) << request.size()
                      << "bytes";
  socket_.write(reinterpret_cast<const char*>(request.data()),
                static_cast<qint64>(request.size()));
}

void AccountSession::OnConnected() {
  qCDebug(AccountLog) << "connected";
  if (relogging_) {
    EnableShortKeepAlive(socket_);
    Send(login_request_);
    return;
  }
  Send(BuildServerListRequest());
}

void AccountSession::OnReadyRead() {
  const QByteArray bytes = socket_.readAll();
  qCDebug(AccountLog) << "read" << bytes.size() << "bytes";
  reassembler_.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    [this](std::span<const std::uint8_t> record) {
                      pending_.emplace_back(record.begin(), record.end());
                    });
  // Handled after the socket's signal has returned: a reply may open a modal
  // box, and replies arriving meanwhile must still be read and handled.
  QMetaObject::invokeMethod(this, &AccountSession::HandlePendingRecords, Qt::QueuedConnection);
}

void AccountSession::HandlePendingRecords() {
  // Also entered from inside a message box of an earlier record; records are
  // taken off the front one at a time so that each is handled once, in order.
  while (!pending_.empty()) {
    const AccountRecord record = std::move(pending_.front());
    pending_.pop_front();
    HandleRecord(record);
  }
}

void AccountSession::HandleRecord(const AccountRecord& record) {
  qCDebug(AccountLog) << "record" << RecordTypeForLog(record) << record.size() << "bytes";
  const AccountReply reply = RecognizeAccountReply(record);
  switch (reply) {
    case AccountReply::kServerList:
      server_list_record_ = record;
      emit ServerListReceived(record);
      break;
    case AccountReply::kLogin:
      HandleLoginReply(record);
      break;
    case AccountReply::kForcedDuplicate:
    case AccountReply::kForcedOut:
      emit ForcedLogout(reply);
      break;
    case AccountReply::kChangePassword:
    case AccountReply::kEntry:
    case AccountReply::kInitPassword:
      emit MaintenanceReplied(record);
      break;
    case AccountReply::kUnknown:
      break;
  }
}

void AccountSession::HandleLoginReply(const AccountRecord& record) {
  if (!relogging_) {
    if (ResultCodeIs(record, "00")) {
      login_request_ = login_sent_;
      logged_in_ = true;
      keeper_.SetEnabled(reconnect_);
      if (reconnect_ && socket_.state() == QAbstractSocket::ConnectedState) {
        EnableShortKeepAlive(socket_);
      }
    }
    emit LoginReplied(record);
    return;
  }
  relogging_ = false;
  if (ResultCodeIs(record, "00")) {
    qCDebug(AccountLog) << "logged in again";
    emit Relogged();
    return;
  }
  logged_in_ = false;
  keeper_.SetEnabled(false);
  emit ReloginRefused(record);
}

void AccountSession::OnSocketError(QAbstractSocket::SocketError error) {
  qCDebug(AccountLog) << "socket error" << error << socket_.errorString();
  // After a login, a lost connection comes back and logs in again.
  if (logged_in_ && keeper_.enabled()) {
    relogging_ = true;
    reassembler_.Clear();
    if (const std::optional<double> delay = keeper_.ConnectionLost()) {
      qCDebug(AccountLog) << "connecting again in" << *delay << "s";
    }
    return;
  }
  // The service closing the connection is not watched for.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  connection_failed_ = true;
  emit ConnectionFailed();
}

}  // namespace pex
