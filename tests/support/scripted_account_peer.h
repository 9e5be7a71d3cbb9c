#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <vector>

#include "model/account/account_record.h"
#include "core/record_reassembler.h"

namespace pex::testing {

// An account service for window tests: answers each whole request with the
// records a script returns, and can push records to every client at will.
class ScriptedAccountPeer {
 public:
  using Script = std::function<std::vector<AccountRecord>(const AccountRequest&)>;

  explicit ScriptedAccountPeer(Script script) : script_(std::move(script)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* client = server_.nextPendingConnection()) Adopt(client);
    });
  }

  int port() const { return server_.serverPort(); }
  const std::vector<AccountRequest>& requests() const { return requests_; }

  void Push(const AccountRecord& record) {
    for (QTcpSocket* client : clients_) Write(client, record);
  }
  // Closes every client's connection, as a restarting service would; the
  // server goes on listening.
  void DropClients() {
    for (QTcpSocket* client : clients_) client->disconnectFromHost();
    clients_.clear();
  }

 private:
  struct Client {
    RecordReassembler reassembler{kAccountRecordSize};
  };

  void Adopt(QTcpSocket* client) {
    clients_.push_back(client);
    auto state = std::make_shared<Client>();
    QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, state] {
      const QByteArray bytes = client->readAll();
      state->reassembler.Feed(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size())),
          [&](std::span<const std::uint8_t> record) {
            requests_.push_back(DecodeAccountRequest(record));
            for (const AccountRecord& reply : script_(requests_.back())) Write(client, reply);
          });
    });
  }

  static void Write(QTcpSocket* client, const AccountRecord& record) {
    client->write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
  }

  Script script_;
  QTcpServer server_;
  std::vector<QTcpSocket*> clients_;
  std::vector<AccountRequest> requests_;
};

}  // namespace pex::testing
