#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <deque>

#include "core/client_config.h"
#include "core/record_reassembler.h"
#include "model/account/account_record.h"

namespace pex {

// The account service's connection for the whole run: it fetches the server
// list, carries the login and the maintenance requests, and announces every
// reply, a forced logout at any time included. It holds no window: the
// login dialog and the start-up subscribe to it.
class AccountSession : public QObject {
  Q_OBJECT

 public:
  explicit AccountSession(const ClientConfig& config, QObject* parent = nullptr);
  ~AccountSession() override;

  // Connects to the account service; once connected it asks for the server list.
  void Connect();
  // Sends one request. A request made while the connection is not up is dropped.
  void Send(const AccountRecord& request);

  // The whole last server-list record (empty before one arrived).
  const AccountRecord& server_list_record() const { return server_list_record_; }
  // True once the account service could not be reached.
  bool connection_failed() const { return connection_failed_; }
  QAbstractSocket::SocketState connection_state() const { return socket_.state(); }

 signals:
  void ServerListReceived(const pex::AccountRecord& record);
  void LoginReplied(const pex::AccountRecord& record);
  // A reply to a password change, a registration or a password reset.
  void MaintenanceReplied(const pex::AccountRecord& record);
  // The service ended this login: kForcedDuplicate or kForcedOut.
  void ForcedLogout(pex::AccountReply reason);
  // The service could not be reached, or the connection failed.
  void ConnectionFailed();

 private:
  void OnConnected();
  void OnReadyRead();
  void OnSocketError(QAbstractSocket::SocketError error);
  void HandlePendingRecords();
  void HandleRecord(const AccountRecord& record);

  ClientConfig config_;
  AccountRecord server_list_record_;
  bool connection_failed_ = false;
  QTcpSocket socket_{this};
  RecordReassembler reassembler_{kAccountRecordSize};
  std::deque<AccountRecord> pending_;
};

}  // namespace pex
