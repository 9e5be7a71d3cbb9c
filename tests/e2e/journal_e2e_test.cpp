// The event log kept on disk, against the simulator: the day's file holds
// exactly the lines the window logged, a client killed in the middle of a
// trading day leaves every line it had written, and the day's CSV export
// reads in a spreadsheet-like reader (Python's csv module) with the Korean
// names intact.
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "gui/platform/fonts.h"
#include "model/journal/day_files.h"
#include "support/sim_client.h"
#include "support/simulator_process.h"

namespace pex {
namespace {

using testing::SimClient;
using testing::SimulatorProcess;

// kCsvReader is a script run by python3 with the exported file as its argument.
const QString kSim = QStringLiteral(KIVOPEX_SIM_PATH);
const QString kClient = QStringLiteral(KIVOPEX_CLIENT_PATH);
const QString kCsvReader = QStringLiteral(KIVOPEX_CSV_READER);

// Takes the first events-*.log in the folder's default name order. It returns an empty array when
// there is none or it cannot be opened, so polling callers simply retry.
QByteArray DayLog(const QString& folder) {
  const QStringList logs = QDir(folder).entryList({QStringLiteral("events-*.log")}, QDir::Files);
  if (logs.isEmpty()) return {};
  QFile file(QDir(folder).filePath(logs.first()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Simulator arguments: its data under the test's temporary directory, a sped-up day with a fixed
// seed.
QStringList LiveDay(const QString& data_dir) {
  return {QStringLiteral("--data-dir"), data_dir, QStringLiteral("--speed"), QStringLiteral("60"),
          QStringLiteral("--market-tick-ms"), QStringLiteral("200"), QStringLiteral("--seed"),
          QStringLiteral("11")};
}

}  // namespace

class JournalEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void AKilledClientLeavesEveryLineItHadWritten() {
    QTemporaryDir dir;
    SimulatorProcess sim(kSim, LiveDay(dir.filePath(QStringLiteral("sim"))));
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    {
      QFile file(settings);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[KivoPex]\nUserID=demo\nPassWord=demo1234\nServerNo=0\n");
    }
    const QString logs = dir.filePath(QStringLiteral("logs"));
    QProcess client;
    client.setWorkingDirectory(dir.path());
    // The client runs as its own process so it can be killed. --auto-connect logs in from the
    // settings without user input.
    client.start(kClient,
                 {QStringLiteral("--account-host"),
                  QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("account"))),
                  QStringLiteral("--market-port"), QString::number(sim.Port(QStringLiteral("market"))),
                  QStringLiteral("--strategy-host"),
                  QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("strategy"))),
                  QStringLiteral("--web-base"),
                  QStringLiteral("http://127.0.0.1:%1").arg(sim.Port(QStringLiteral("web"))),
                  QStringLiteral("--settings"), settings, QStringLiteral("--log-folder"), logs,
                  QStringLiteral("--auto-connect")});
    QVERIFY(client.waitForStarted());
    // Polls for at least three newline-terminated lines, allowing a minute for login and the first
    // events.
    QTRY_VERIFY_WITH_TIMEOUT(DayLog(logs).count('\n') >= 3, 60000);
    const QByteArray before = DayLog(logs);
    // With the process gone abruptly, whatever the file holds afterwards must already have been
    // written before the kill.
    client.kill();  // no chance to close anything
    QVERIFY(client.waitForFinished(10000));

    const QByteArray after = DayLog(logs);
    // The file may have grown between the snapshot and the kill, but the earlier bytes must come
    // through unchanged as a prefix.
    QVERIFY2(after.startsWith(before), "a line written before the kill was lost or changed");
    // Splitting on '\n' leaves an empty piece after the final newline, hence the isEmpty skip.
    for (const QByteArray& line : before.split('\n')) {
      if (!line.isEmpty()) QVERIFY2(line.startsWith("  ["), line.constData());
    }
  }

  void TheDaysCsvExportReadsInASpreadsheetLikeReader() {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Skipped rather than failed when python3 is not on the PATH.
    if (python.isEmpty()) QSKIP("python3 is not installed");
    QTemporaryDir dir;
    SimulatorProcess sim(kSim, LiveDay(dir.filePath(QStringLiteral("sim"))));
    ClientConfig config = testing::ConfigForSimulator(sim);
    config.event_log_folder = dir.filePath(QStringLiteral("logs")).toStdString();
    SimClient client(config);
    QVERIFY(client.Login());
    // The name comes from the fake clock's time, so it matches the simulated day, not the wall
    // clock.
    const QString day_csv = QDir(dir.filePath(QStringLiteral("logs")))
                                .filePath(QString::fromStdString(
                                    DayCsvFileName(client.fakes.clock.Now())));
    // A few entries and exits of the simulated day.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          QFile file(day_csv);
          return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') >= 4;
        }(),
        90000);

    // The day's log file: the window's lines, oldest first, and nothing else.
    QStringList window_lines = client.window->event_log_view()->toPlainText().split(
        QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The view lists newest first while the file is oldest first, so the view's lines are reversed
    // before comparing.
    std::reverse(window_lines.begin(), window_lines.end());
    QCOMPARE(QString::fromUtf8(DayLog(dir.filePath(QStringLiteral("logs"))))
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             window_lines);

    // A Korean file name checks that the export and the reader handle a non-ASCII path.
    const QString exported = dir.filePath(QStringLiteral("오늘 기록.csv"));
    QString error;
    QVERIFY2(client.window->ExportTodayCsv(exported, error), qPrintable(error));
    QProcess reader;
    reader.start(python, {kCsvReader, exported});
    QVERIFY(reader.waitForFinished(30000));
    const QStringList said = QString::fromUtf8(reader.readAllStandardOutput())
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(reader.exitCode() == 0, qPrintable(reader.readAllStandardError()));
    // The reader's first line must have four space-separated fields. Field 1 must be at least 3
    // and field 3 at least 1. Field 1 also equals the number of name lines that follow.
    const QStringList counts = said.value(0).split(QLatin1Char(' '));
    QCOMPARE(counts.size(), 4);
    QVERIFY2(counts[1].toInt() >= 3 && counts[3].toInt() >= 1, qPrintable(said.value(0)));
    // Every name the reader got is the one the window logged for the event.
    const QString window_log = client.window->event_log_view()->toPlainText();
    QCOMPARE(said.size() - 1, counts[1].toInt());
    for (int i = 1; i < said.size(); ++i) {
      // Each name is looked for in the " : name  " form the window uses, so a garbled encoding
      // would fail to match.
      QVERIFY2(window_log.contains(QStringLiteral(" : %1  ").arg(said[i])), qPrintable(said[i]));
    }
  }
};

}  // namespace pex

QTEST_MAIN(pex::JournalEndToEndTest)
#include "journal_e2e_test.moc"
