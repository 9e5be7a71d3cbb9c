#pragma once

#include <QObject>
#include <QString>

#include "sim/web/web_content.h"

class QTcpServer;
class QTcpSocket;

namespace pex::sim {

// Faults that let a client's handling of a slow or broken web server be tried.
struct WebFaults {
  int delay_ms = 0;       // wait this long before answering each request
  int forced_status = 0;  // answer every request with this status (0: serve normally)
};

// The maker's web server on 127.0.0.1: HTTP/1.x, GET only, one request per
// connection (the answer closes it). Unknown paths get 404, other methods
// 405, malformed requests 400. A client that has not sent a whole request
// head within kRequestTimeoutMs, or sends more than kMaxRequestHead bytes of
// it, is answered with 408 or 431 and closed.
class WebServer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRequestTimeoutMs = 10000;
  static constexpr int kMaxConnections = 64;

  WebServer(WebSite site, WebFaults faults, QObject* parent = nullptr);

  bool Listen(quint16 port, QString& error);
  quint16 port() const;

 private:
  void OnNewConnection();
  void OnReadyRead(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, int status, const std::string& response, const QString& what);

  WebSite site_;
  WebFaults faults_;
  QTcpServer* server_;
  int open_connections_ = 0;
};

}  // namespace pex::sim
