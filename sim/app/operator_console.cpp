/*
 * Feeds operator command lines to OperatorCommands from two sources: standard input, and TCP
 * connections to a control port on 127.0.0.1. Both collect bytes until a newline and hand each
 * complete line to RunLines, which runs it and passes the reply lines on. An unfinished line waits
 * for more input, and one that grows past kMaxCommandLine is discarded. Start or Listen must
 * succeed before any input is read.
 */
#include "sim/app/operator_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include "sim/app/operator_commands.h"
#include "sim/common/sim_log.h"

namespace pex::sim {
namespace {

// Takes the complete lines off the front of `pending` and runs each one;
// `reply` receives each reply line.
template <typename Reply>
void RunLines(QByteArray& pending, OperatorCommands& commands, Reply&& reply) {
  qsizetype end;
  // A trailing line without a newline stays in pending for the next read.
  while ((end = pending.indexOf('\n')) >= 0) {
    const QString line = QString::fromUtf8(pending.left(end));
    pending.remove(0, end + 1);
    for (const QString& reply_line : commands.Execute(line)) reply(reply_line);
  }
}

}  // namespace

StdinConsole::StdinConsole(OperatorCommands& commands, QObject* parent)
    : QObject(parent), commands_(commands) {}

bool StdinConsole::Start(QString& why) {
  // F_GETFD fails when descriptor 0 is closed.
  if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
    why = QStringLiteral("there is no standard input");
    return false;
  }
  // Job control stops a background job that reads its terminal, so the console refuses to start
  // instead.
  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    why = QStringLiteral("standard input is the terminal of another job");
    return false;
  }
  notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &StdinConsole::OnReadable);
  return true;
}

void StdinConsole::OnReadable() {
  char buffer[4096];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  // Interrupted or would-block reads are retried on the next notification.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // End of input (or an error): run what is left as a last line, then stop.
    notifier_->setEnabled(false);
    // The added newline turns an unterminated last line into a command. An empty leftover becomes
    // a blank line, which Execute ignores.
    pending_.append('\n');
    RunLines(pending_, commands_, PrintLine);
    return;
  }
  pending_.append(buffer, n);
  RunLines(pending_, commands_, PrintLine);
  // Only the unfinished remainder is measured here, since RunLines has already consumed the
  // complete lines.
  if (pending_.size() > kMaxCommandLine) {
    pending_.clear();
    PrintLine(QStringLiteral("error line too long"));
  }
}

ControlServer::ControlServer(OperatorCommands& commands, QObject* parent)
    : QObject(parent), commands_(commands), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &ControlServer::OnNewConnection);
}

bool ControlServer::Listen(quint16 port, QString& error) {
  if (server_->listen(QHostAddress::LocalHost, port)) return true;
  error = QStringLiteral("control port cannot listen on 127.0.0.1:%1: %2")
              .arg(port)
              .arg(server_->errorString());
  return false;
}

quint16 ControlServer::port() const { return server_->serverPort(); }

void ControlServer::OnNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Parenting to the server ties each socket's lifetime to this object; deleteLater removes the
    // socket when the peer closes.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void ControlServer::OnReadyRead(QTcpSocket* socket) {
  // Each connection keeps its unfinished line as a dynamic property on its socket, so no map of
  // sockets is needed.
  QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
  RunLines(pending, commands_, [socket](const QString& line) {
    socket->write((line + QLatin1Char('\n')).toUtf8());
  });
  socket->flush();  // a "quit" must not take its reply with it
  if (pending.size() > kMaxCommandLine) {
    socket->write("error line too long\n");
    // After a too-long line the connection is closed, and its partial line is not stored back.
    socket->disconnectFromHost();
    return;
  }
  socket->setProperty("pending", pending);
}

}  // namespace pex::sim
