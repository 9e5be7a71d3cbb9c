#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace pex::testing {

// kivopex-sim as a separate process on free ports. Each service announces
// itself with a line "NAME 127.0.0.1:PORT" on standard output; the event log
// (with the temporary passwords it "sends by SMS") comes on standard error.
// Members live in a fresh temporary folder unless the arguments name a
// --data-dir, so that a second run can find the members of the first.
class SimulatorProcess {
 public:
  SimulatorProcess(const QString& program, QStringList arguments) {
    if (!arguments.contains(QStringLiteral("--data-dir"))) {
      arguments << QStringLiteral("--data-dir") << data_.path();
    }
    for (const char* option : {"--account-port", "--web-port", "--market-port", "--strategy-port"}) {
      if (!arguments.contains(QLatin1String(option))) arguments << QLatin1String(option) << QStringLiteral("0");
    }
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
  }

  ~SimulatorProcess() {
    process_.kill();
    process_.waitForFinished(3000);
    // In a sanitizer build a report from the simulator ends the test run, as
    // one from this process would.
    const QString log = Log();
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error:"}) {
      if (log.contains(QLatin1String(report))) {
        qFatal("kivopex-sim reported a sanitizer error:\n%s", qPrintable(log));
      }
    }
  }

  // Waits until `service` has announced its port; 0 when it never does.
  int Port(const QString& service, int timeout_ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!ports_.contains(service) && clock.elapsed() < timeout_ms) {
      if (process_.state() == QProcess::NotRunning) break;
      process_.waitForReadyRead(100);
      ReadLines();
    }
    return ports_.value(service, 0);
  }

  // Sends one operator command line to the simulator's standard input.
  void Command(const QByteArray& line) {
    process_.write(line + '\n');
    process_.waitForBytesWritten(1000);
  }

  QString Output() {
    ReadLines();
    return output_;
  }

  // Everything the simulator has logged so far (standard error).
  QString Log() {
    ReadLines();
    return QString::fromUtf8(log_);
  }

  // Waits, with events running, until the log from character `from` on holds
  // a match of `pattern`; the first such match, or an invalid one on time-out.
  QRegularExpressionMatch WaitForLog(const QRegularExpression& pattern, qsizetype from = 0,
                                     int timeout_ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      const QRegularExpressionMatch m = pattern.match(Log(), from);
      if (m.hasMatch() || clock.elapsed() >= timeout_ms || process_.state() == QProcess::NotRunning) {
        return m;
      }
      QTest::qWait(20);
    }
  }

 private:
  void ReadLines() {
    // Kept as bytes: a read may end inside a multi-byte character.
    log_ += process_.readAllStandardError();
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    static const QRegularExpression line(QStringLiteral("^(\\w+) 127\\.0\\.0\\.1:(\\d+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(output_); it.hasNext();) {
      const auto m = it.next();
      ports_.insert(m.captured(1), m.captured(2).toInt());
    }
  }

  QTemporaryDir data_;
  QProcess process_;
  QString output_;
  QByteArray log_;
  QMap<QString, int> ports_;
};

}  // namespace pex::testing
