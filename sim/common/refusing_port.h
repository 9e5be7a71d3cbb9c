#pragma once

#include <QString>
#include <QTcpServer>

namespace pex::sim {

// A port on 127.0.0.1 that is held but refuses every connection: the socket
// is bound and never listens, so a client's connect is answered with a
// reset ("connection refused") while no other program can take the port.
class RefusingPort {
 public:
  RefusingPort() = default;
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  ~RefusingPort();

  // Binds `port` (0: a free one). False, with `error`, when it cannot.
  bool Open(quint16 port, QString& error);
  quint16 port() const { return port_; }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
};

}  // namespace pex::sim
