#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <vector>

namespace pex::testing {

// An independent peer on loopback: accepts one client, keeps every byte the
// client sent and sends records back whole or in pieces.
class FakePeer {
 public:
  FakePeer() { server_.listen(QHostAddress::LocalHost, 0); }

  int port() const { return server_.serverPort(); }

  // Waits (events keep running) until the client has connected.
  bool WaitForClient(int timeout_ms = 5000) {
    if (!client_ && server_.waitForNewConnection(timeout_ms)) client_ = server_.nextPendingConnection();
    return client_ != nullptr;
  }

  // All bytes received so far.
  const QByteArray& Received() {
    if (client_) received_.append(client_->readAll());
    return received_;
  }

  void Send(const std::vector<std::uint8_t>& bytes) {
    client_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    client_->flush();
  }
  void SendRaw(const QByteArray& bytes) {
    client_->write(bytes);
    client_->flush();
  }
  void Disconnect() { client_->disconnectFromHost(); }

 private:
  QTcpServer server_;
  QTcpSocket* client_ = nullptr;
  QByteArray received_;
};

}  // namespace pex::testing
