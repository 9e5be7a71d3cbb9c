#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <deque>

#include "core/client_config.h"
#include "core/record_reassembler.h"
#include "model/account/account_record.h"
#include "session/connection_keeper.h"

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
  // With reconnection on, a connection lost after a successful login is
  // connected again on the backoff schedule and the same login is sent again,
  // silently; its reply is announced as Relogged or ReloginRefused instead of
  // LoginReplied. Off (the default), a lost connection stays lost.
  void SetReconnect(bool on);
  // True from a successful login until a login sent again is refused.
  bool logged_in() const { return logged_in_; }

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
  // The login sent again after a reconnection was accepted ("00").
  void Relogged();
  // The login sent again was refused; the session tries no more.
  void ReloginRefused(const pex::AccountRecord& record);

 private:
  void OnConnected();
  void OnReadyRead();
  void OnSocketError(QAbstractSocket::SocketError error);
  void HandlePendingRecords();
  void HandleRecord(const AccountRecord& record);
  void HandleLoginReply(const AccountRecord& record);

  ClientConfig config_;
  AccountRecord server_list_record_;
  bool connection_failed_ = false;
  QTcpSocket socket_{this};
  RecordReassembler reassembler_{kAccountRecordSize};
  std::deque<AccountRecord> pending_;
  ConnectionKeeper keeper_{socket_, this};
  bool reconnect_ = false;
  AccountRecord login_sent_;     // the last login request sent
  AccountRecord login_request_;  // the one that succeeded, sent again after a reconnection
  bool logged_in_ = false;
  bool relogging_ = false;       // the connection is a reconnection; its login is ours
};

}  // namespace pex
