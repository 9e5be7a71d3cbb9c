// The client program's diagnostics against the simulator: silent unless
// switched on through QT_LOGGING_RULES, then on standard error, one category
// per connection, the update check and the broker link, never a password.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/simulator_process.h"

namespace pex {

using testing::SimulatorProcess;

namespace {

// Both paths come from macros the build defines. The password constant is written into the
// settings file and later searched for in standard error, so both sides use the same bytes.
const QString kSimulator = QStringLiteral(KIVOPEX_SIM_PATH);
const QString kClient = QStringLiteral(KIVOPEX_CLIENT_PATH);
constexpr char kPassword[] = "demo1234";

// exit_code is set only on a normal exit. It stays -1 when the settings file cannot be written,
// when the client crashes, or when it is killed after the time-out, so each QCOMPARE against 0
// fails in those cases.
struct ClientRun {
  int exit_code = -1;
  QString standard_error;
};

// One unattended run: logs in as the demo member, double-clicks the first row
// into a simulated broker screen (entry 1, chosen in the settings), closes.
// `user_info` ("name:password@") goes into the web base address.
ClientRun RunClient(SimulatorProcess& sim, const QString& logging_rules,
                    const QString& user_info = QString()) {
  // The settings, log folder and screenshot all live in this directory, which is deleted when
  // RunClient returns, so runs share no files.
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("settings.ini"));
  {
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray("[KivoPex]\nUserID=demo\nPassWord=") + kPassword +
               "\nServerNo=0\nHtsWin=1\n");
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the windowed client run without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // An inherited QT_MESSAGE_PATTERN would override the client's own line format, which the time
  // and category regexes below depend on. An inherited QT_FORCE_STDERR_LOGGING would change where
  // output goes.
  environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
  environment.remove(QStringLiteral("QT_FORCE_STDERR_LOGGING"));
  // An empty rule string removes the variable entirely, so rules inherited from the test runner
  // cannot switch categories on; SilentByDefault relies on this.
  if (logging_rules.isEmpty()) {
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
  } else {
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), logging_rules);
  }
  QProcess client;
  client.setProcessEnvironment(environment);
  client.setWorkingDirectory(dir.path());
  client.setProgram(kClient);
  client.setArguments(
      {QStringLiteral("--account-host"),
       QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("account"))),
       QStringLiteral("--market-port"), QString::number(sim.Port(QStringLiteral("market"))),
       QStringLiteral("--strategy-host"),
       QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("strategy"))),
       QStringLiteral("--web-base"),
       QStringLiteral("http://") + user_info +
           QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("web"))),
       QStringLiteral("--settings"), settings, QStringLiteral("--log-folder"),
       dir.filePath(QStringLiteral("logs")), QStringLiteral("--auto-connect"),
       QStringLiteral("--simulated-broker"), QStringLiteral("1"),
       QStringLiteral("--double-click-row"), QStringLiteral("1"),
       QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("main.png")),
       QStringLiteral("--screenshot-delay"), QStringLiteral("3500"),
       QStringLiteral("--quit-after-screenshot")});
  client.start();
  ClientRun run;
  // On time-out the process is killed; its exit status is then not NormalExit, so exit_code keeps
  // -1.
  if (!client.waitForFinished(60000)) {
    client.kill();
    client.waitForFinished(3000);
  }
  if (client.exitStatus() == QProcess::NormalExit) run.exit_code = client.exitCode();
  run.standard_error = QString::fromUtf8(client.readAllStandardError());
  return run;
}

// MultilineOption makes ^ and $ match at each line break, so a pattern anchored at both ends must
// fit one standard-error line, not the whole text.
bool HasLine(const QString& text, const QString& pattern) {
  return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

}  // namespace

class DiagnosticsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  // Every category name starts with "kivopex.", so the absence of that text means no category
  // printed anything.
  void SilentByDefault() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--no-console")});
    const ClientRun run = RunClient(sim, QString());
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(!run.standard_error.contains(QStringLiteral("kivopex.")),
             qPrintable(run.standard_error));
  }

  void EveryCategoryReportsOnStandardErrorWithoutThePassword() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--no-console")});
    // The wildcard rule switches debug output on for every kivopex category. The user info puts a
    // second password into the web address.
    const ClientRun run = RunClient(sim, QStringLiteral("kivopex.*.debug=true"),
                                    QStringLiteral("support:webpw5678@"));
    QCOMPARE(run.exit_code, 0);
    const QString& log = run.standard_error;
    // The prefix is HH:MM:SS.mmm plus a space at the start of a line; only the two account
    // connection lines are checked for it.
    const QString time = QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d ");
    // The account service: connection, the two requests by type, the replies.
    QVERIFY2(HasLine(log, time + QStringLiteral("kivopex\\.account: connecting to 127\\.0\\.0\\.1:\\d+$")), qPrintable(log));
    QVERIFY2(HasLine(log, time + QStringLiteral("kivopex\\.account: connected$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.account: sending request \"SRVLIST0\" 570 bytes$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.account: sending request \"LOGINMSG\" 570 bytes$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.account: record \"SVRLIST1\" 570 bytes$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.account: record \"LOGINMSG\" 570 bytes$")), qPrintable(log));
    // The two feeds.
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.market: connected$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.market: record \"PEX[A-Z_]{5}\" 9616 bytes, \\d+ rows$")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.strategy: connected; sending request \"SIG_LIST\"")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.strategy: record \"SIG_LIST\" 31216 bytes")), qPrintable(log));
    // The update check and the broker link.
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.update: downloading \"?http://127\\.0\\.0\\.1:\\d+/exe/VersionInfo\\.txt")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.update: download done: 200 ")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.broker: screen entry 1 ")), qPrintable(log));
    QVERIFY2(HasLine(log, QStringLiteral("kivopex\\.broker: double click on row 1 code \\S+ screen entry 1 acted true")), qPrintable(log));
    // Neither the password nor the member's ID is ever printed, nor a password
    // in the web address.
    QVERIFY2(!log.contains(QLatin1String(kPassword)), qPrintable(log));
    QVERIFY2(!log.contains(QStringLiteral("webpw5678")), qPrintable(log));
    // The word boundaries match "demo" as a whole word on a category line; "demo1234" alone would
    // not match, since "1" is a word character.
    QVERIFY2(!HasLine(log, QStringLiteral("kivopex\\..*\\bdemo\\b")), qPrintable(log));
  }

  void OneCategoryAlone() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--no-console")});
    const ClientRun run = RunClient(sim, QStringLiteral("kivopex.market.debug=true"));
    QCOMPARE(run.exit_code, 0);
    QVERIFY2(HasLine(run.standard_error, QStringLiteral("kivopex\\.market: ")),
             qPrintable(run.standard_error));
    // These four, with market, are the categories the full test enables; the trailing colon
    // matches only a category prefix.
    for (const char* other : {"account", "strategy", "update", "broker"}) {
      QVERIFY2(!run.standard_error.contains(QStringLiteral("kivopex.%1:").arg(QLatin1String(other))),
               qPrintable(run.standard_error));
    }
  }
};

}  // namespace pex

// The test needs no GUI of its own, because the client runs as a separate process.
QTEST_GUILESS_MAIN(pex::DiagnosticsEndToEndTest)
#include "diagnostics_e2e_test.moc"
