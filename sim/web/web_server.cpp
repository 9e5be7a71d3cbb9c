/*
 * Serves the in-memory site over HTTP on the loopback interface, one request per connection. Each
 * accepted socket gets a read handler and a request timer; OnReadyRead waits until the whole head
 * is buffered, then picks a status and hands the response to Answer, which marks the socket
 * answered, writes the reply after an optional delay and disconnects. The answered mark is the
 * state the handlers share: it stops the timer and later reads from answering a second time.
 */
#include "sim/web/web_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "sim/common/sim_log.h"
#include "sim/web/http_message.h"

namespace pex::sim {
namespace {

void Log(const QString& text) { LogLine(QStringLiteral("web"), text); }

// Marks a socket whose answer has been decided, so that later bytes or the
// request time-out do not answer it twice.
constexpr const char* kAnsweredProperty = "kivopexAnswered";

std::string ErrorPage(int status) {
  const std::string title = std::to_string(status) + " " + std::string(ReasonPhrase(status));
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

std::string ErrorResponse(int status, std::string_view extra_headers = {}) {
  return BuildHttpResponse(status, "text/html; charset=utf-8", ErrorPage(status), extra_headers);
}

}  // namespace

WebServer::WebServer(WebSite site, WebFaults faults, QObject* parent)
    : QObject(parent), site_(std::move(site)), faults_(faults), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &WebServer::OnNewConnection);
}

bool WebServer::Listen(quint16 port, QString& error) {
  if (server_->listen(QHostAddress::LocalHost, port)) return true;
  error = QStringLiteral("web server cannot listen on 127.0.0.1:%1: %2")
              .arg(port)
              .arg(server_->errorString());
  return false;
}

quint16 WebServer::port() const { return server_->serverPort(); }

void WebServer::OnNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Connections past kMaxConnections are aborted at once; open_connections_ counts only accepted
    // ones and drops as each disconnects.
    if (open_connections_ >= kMaxConnections) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    ++open_connections_;
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      --open_connections_;
      socket->deleteLater();
    });
    // The timer uses the socket as its context, so it is discarded with the socket; if no answer
    // was decided in time the client gets 408.
    QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
      if (!socket->property(kAnsweredProperty).toBool()) {
        Answer(socket, 408, ErrorResponse(408), QStringLiteral("request not complete in time"));
      }
    });
  }
}

void WebServer::OnReadyRead(QTcpSocket* socket) {
  if (socket->property(kAnsweredProperty).toBool()) {
    socket->readAll();  // a request body or a second request: not read
    return;
  }
  // The request head stays in the socket's buffer until it is complete.
  const QByteArray pending = socket->peek(static_cast<qint64>(kMaxRequestHead) + 1);
  const std::string_view bytes(pending.constData(), static_cast<std::size_t>(pending.size()));
  const std::size_t head_length = RequestHeadLength(bytes.substr(0, kMaxRequestHead));
  if (head_length == 0) {
    // With no head end within the first kMaxRequestHead bytes, more data means the head can never
    // fit, so 431; otherwise wait for more.
    if (bytes.size() > kMaxRequestHead) {
      Answer(socket, 431, ErrorResponse(431), QStringLiteral("request head too large"));
    }
    return;
  }
  const std::optional<HttpRequest> request = ParseRequestHead(bytes.substr(0, head_length));
  socket->readAll();
  if (!request) {
    Answer(socket, 400, ErrorResponse(400), QStringLiteral("malformed request"));
    return;
  }
  const QString what = QString::fromStdString(request->method + " " + request->target);
  // A forced status overrides every other outcome, so each well-formed request gets it, even for
  // existing paths.
  if (faults_.forced_status != 0) {
    Answer(socket, faults_.forced_status, ErrorResponse(faults_.forced_status), what);
  } else if (request->method != "GET") {
    Answer(socket, 405, ErrorResponse(405, "Allow: GET\r\n"), what);
  } else if (const auto it = site_.find(request->path); it == site_.end()) {
    Answer(socket, 404, ErrorResponse(404), what);
  } else {
    Answer(socket, 200, BuildHttpResponse(200, it->second.content_type, it->second.body), what);
  }
}

void WebServer::Answer(QTcpSocket* socket, int status, const std::string& response,
                       const QString& what) {
  socket->setProperty(kAnsweredProperty, true);
  const QByteArray bytes(response.data(), static_cast<qsizetype>(response.size()));
  const auto send = [socket, bytes, status, what] {
    // A delayed send may find the client gone; this check skips writing to a socket no longer
    // connected.
    if (socket->state() != QAbstractSocket::ConnectedState) return;
    Log(QStringLiteral("%1 -> %2 (%3 bytes)").arg(what).arg(status).arg(bytes.size()));
    socket->write(bytes);
    socket->disconnectFromHost();  // after the bytes are written
  };
  if (faults_.delay_ms > 0) {
    QTimer::singleShot(faults_.delay_ms, socket, send);
  } else {
    send();
  }
}

}  // namespace pex::sim
