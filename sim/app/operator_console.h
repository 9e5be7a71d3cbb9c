#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace pex::sim {

class OperatorCommands;

// Longer command lines are refused.
inline constexpr int kMaxCommandLine = 4096;

// Operator commands typed on standard input; replies go to standard output.
// Reading stops at the end of the input; the simulator keeps running.
class StdinConsole : public QObject {
  Q_OBJECT

 public:
  StdinConsole(OperatorCommands& commands, QObject* parent = nullptr);

  // Starts reading. False, with `why`, when there is nothing to read: no
  // standard input, or a terminal that belongs to the foreground job (reading
  // it from a background job would stop the simulator).
  bool Start(QString& why);

 private:
  void OnReadable();

  OperatorCommands& commands_;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray pending_;
};

// Operator commands over TCP on 127.0.0.1, for scripts and tests: send lines,
// read the replies (each ends with a line beginning "ok" or "error").
class ControlServer : public QObject {
  Q_OBJECT

 public:
  ControlServer(OperatorCommands& commands, QObject* parent = nullptr);

  bool Listen(quint16 port, QString& error);
  quint16 port() const;

 private:
  void OnNewConnection();
  void OnReadyRead(QTcpSocket* socket);

  OperatorCommands& commands_;
  QTcpServer* server_;
};

}  // namespace pex::sim
