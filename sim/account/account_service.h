#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "sim/account/account_desk.h"
#include "sim/common/fault_mode.h"
#include "sim/common/refusing_port.h"
#include "core/record_reassembler.h"

class QTcpServer;
class QTcpSocket;

namespace pex::sim {

// The account service on 127.0.0.1: accepts clients, joins the bytes of each
// connection into 570-byte records (a client may send a record in pieces or
// several in one go), lets the desk answer them and writes the replies.
// Connections stay open until the client closes them, also after "FORCEDUP"
// and "FORCEOUT", which the client answers by ending itself; or until the
// operator drops them all (DropClients).
//
// A fault mode makes the service misbehave (see FaultMode): the port refuses
// connections, or accepts them and answers nothing; replies are dripped,
// followed by garbage, or carry a server list with overlong length bytes;
// or the connection is cut in the middle of a record after a login.
class AccountService : public QObject {
  Q_OBJECT

 public:
  // At most this many clients at once; further ones are closed on arrival.
  static constexpr int kMaxConnections = 64;

  AccountService(AccountDesk& desk, QObject* parent = nullptr);
  ~AccountService() override;

  // Listens on 127.0.0.1:`port` (0: a free port). False, with `error`, when it cannot.
  bool Listen(quint16 port, QString& error);
  quint16 port() const;

  // A fault for testing clients: every new connection is closed at once.
  void set_drop_connections(bool drop) { drop_connections_ = drop; }
  // Set before Listen.
  void set_fault(FaultMode fault) { fault_ = fault; }

  // Forces a member out (see AccountDesk::ForceOut); returns how many
  // connections were told.
  int ForceOut(const QString& user_id);
  // Closes every client connection at once, ending their logins; the port
  // keeps listening, so clients can connect again. Returns how many were closed.
  int DropClients();
  int client_count() const { return static_cast<int>(clients_.size()); }
  AccountDesk& desk() { return desk_; }

 private:
  struct Client {
    QTcpSocket* socket = nullptr;
    QString peer;  // "address:port", kept for the log after the socket closes
    RecordReassembler reassembler{kAccountRecordSize};
    class RecordSender* sender = nullptr;  // child of the socket
  };

  void OnNewConnection();
  void OnReadyRead(ConnectionId id);
  void OnDisconnected(ConnectionId id);
  // Closes the connection on this side and tells the desk; `why` goes to the log.
  void Close(ConnectionId id, const QString& why);
  void Apply(const DeskOutcome& outcome);
  void CutAfterLogin(ConnectionId id);

  AccountDesk& desk_;
  QTcpServer* server_;
  std::map<ConnectionId, std::unique_ptr<Client>> clients_;
  ConnectionId next_id_ = 1;
  bool drop_connections_ = false;
  FaultMode fault_ = FaultMode::kNone;
  std::unique_ptr<RefusingPort> refusing_;
  std::uint64_t fault_turn_ = 0;  // replies spoilt so far: varies the fault
};

}  // namespace pex::sim
