#include "sim/common/refusing_port.h"

#include <QHostAddress>

#if defined(Q_OS_UNIX)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace pex::sim {

RefusingPort::~RefusingPort() {
#if defined(Q_OS_UNIX)
  if (fd_ >= 0) ::close(fd_);
#endif
}

bool RefusingPort::Open(quint16 port, QString& error) {
#if defined(Q_OS_UNIX)
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) {
    error = QStringLiteral("no socket for a refusing port: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If the port is taken, this fails and error carries errno's text; fd_ stays open until
  // destruction.
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = QStringLiteral("cannot hold 127.0.0.1:%1: %2")
                .arg(port)
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  // For port 0 the kernel picks the port; reading the address back gives the real number.
  socklen_t length = sizeof address;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  return true;
#else
  // Without POSIX sockets: find a free port and leave it closed. Another
  // program could take it meanwhile, which is unlikely on a test machine.
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, port)) {
    error = QStringLiteral("cannot hold 127.0.0.1:%1: %2").arg(port).arg(probe.errorString());
    return false;
  }
  port_ = probe.serverPort();
  // After close the port is free again, so it is only reported, not held.
  probe.close();
  return true;
#endif
}

}  // namespace pex::sim
