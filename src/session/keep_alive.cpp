#include "session/keep_alive.h"

#include <QAbstractSocket>
#include <QVariant>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace pex {
namespace {

constexpr int kIdleSeconds = 20;
constexpr int kIntervalSeconds = 10;
constexpr int kProbes = 4;

}  // namespace

void EnableShortKeepAlive(QAbstractSocket& socket) {
  if (socket.state() != QAbstractSocket::ConnectedState) return;
  socket.setSocketOption(QAbstractSocket::KeepAliveOption, QVariant(1));
  const qintptr descriptor = socket.socketDescriptor();
  if (descriptor < 0) return;
#ifdef Q_OS_WIN
  // Idle time and interval in milliseconds. Windows sends 10 probes before it
  // gives up, so they come every 4 seconds to end within the same minute.
  constexpr int kWindowsIntervalSeconds = 4;
  tcp_keepalive settings{};
  settings.onoff = 1;
  settings.keepalivetime = kIdleSeconds * 1000;
  settings.keepaliveinterval = kWindowsIntervalSeconds * 1000;
  DWORD returned = 0;
  WSAIoctl(static_cast<SOCKET>(descriptor), SIO_KEEPALIVE_VALS, &settings, sizeof settings,
           nullptr, 0, &returned, nullptr, nullptr);
#else
  const int fd = static_cast<int>(descriptor);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kIdleSeconds, sizeof kIdleSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kIntervalSeconds, sizeof kIntervalSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kProbes, sizeof kProbes);
#endif
}

}  // namespace pex
