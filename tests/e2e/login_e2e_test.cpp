// The client's login against the real simulator process on free ports.
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui/login/login_dialog.h"
#include "session/qt_settings_store.h"
#include "support/fake_services.h"
#include "support/simulator_process.h"
#include "gui/platform/fonts.h"
#include "app/client.h"
#include "gui/main/main_window.h"
#include "gui/platform/qt_update_platform.h"

namespace pex {

using testing::FakeServices;
using testing::SimulatorProcess;

namespace {

// Both executable paths come from build-time macros: kSimulator is started by every test, and
// kClient is run as a separate process only by the last test.
const QString kSimulator = QStringLiteral(KIVOPEX_SIM_PATH);
const QString kClient = QStringLiteral(KIVOPEX_CLIENT_PATH);

// Drives the login dialog while start-up waits in it: each step runs once
// the previous one has been done and its condition holds.
class LoginScript {
 public:
  using Step = std::function<bool(LoginDialog&)>;  // true when done

  // The timer ticks every 20 ms inside whatever event loop is running, including the one Start()
  // runs while the dialog is open. On each tick at most one step runs, and a step that returns
  // false is tried again on the next tick.
  LoginScript(Client& client, std::vector<Step> steps) : client_(client), steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      LoginDialog* login = client_.login_dialog();
      // Nothing happens while the dialog doesn't exist or is hidden, or once every step has
      // finished; the timer itself keeps ticking.
      if (login == nullptr || !login->isVisible() || next_ >= steps_.size()) return;
      if (steps_[next_](*login)) ++next_;
    });
    timer_.start(20);
  }

 private:
  // The client is held by reference, so it must outlive the script. Each test declares its script
  // after its client, so the script is destroyed first.
  Client& client_;
  std::vector<Step> steps_;
  // Index of the step to try next; it only moves forward, and only when a step returns true.
  std::size_t next_ = 0;
  QTimer timer_;
};

// Builds a step that does nothing until ready() holds. It then types the password into the
// dialog's password field, clicks OK and returns true, so the script moves on. The password and
// predicate are captured by value, so the step can outlive the caller's arguments.
LoginScript::Step TypeAndConnect(const QString& password, std::function<bool()> ready) {
  return [password, ready](LoginDialog& login) {
    if (!ready()) return false;
    login.findChild<QLineEdit*>(QStringLiteral("EdtPassWd"))->setText(password);
    login.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    return true;
  };
}

ClientConfig ConfigFor(SimulatorProcess& sim) {
  ClientConfig config = ClientConfig::Defaults();
  config.account_port = sim.Port(QStringLiteral("account"));
  config.market_port = sim.Port(QStringLiteral("market"));
  config.strategy_port = sim.Port(QStringLiteral("strategy"));
  config.web_base = "http://127.0.0.1:" + std::to_string(sim.Port(QStringLiteral("web")));
  return config;
}

}  // namespace

class LoginEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  // The simulator serves three servers and the store remembers server 2. The first step waits for
  // the server list and sends a wrong password. The second step waits until exactly one message
  // box has been shown, the refusal, and then sends the right password.
  void WrongThenRightPasswordOpensTheChosenServer() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--servers"), QStringLiteral("3"),
                                      QStringLiteral("--no-console")});
    const ClientConfig config = ConfigFor(sim);
    // Stops the test early unless the simulator reported a positive account port.
    QVERIFY(config.account_port > 0);
    FakeServices fakes;
    std::string error;
    // Only the user ID and server number are stored, so the script must type each password; the
    // error text from Write is not checked.
    fakes.store.Write("UserID", "demo", error);
    fakes.store.Write("ServerNo", "2", error);
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    LoginScript script(window_client, {
        TypeAndConnect(QStringLiteral("wrong-pass"), [&] {
          // The server list has arrived once the combo box has at least one entry.
          return window_client.login_dialog()->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() > 0;
        }),
        TypeAndConnect(QStringLiteral("demo1234"), [&] { return fakes.prompter.informed.size() == 1; }),
    });
    // Start() returns only after the login window has finished, so the script's two steps run
    // while it is still inside this call.
    QVERIFY(window_client.Start());

    auto* servers = window_client.login_dialog()->findChild<QComboBox*>(QStringLiteral("CBoxServer"));
    QCOMPARE(servers->count(), 3);
    QCOMPARE(fakes.prompter.informed,
             QStringList{QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다.")});
    // The stored ServerNo "2" must select the third entry, at index 2, and the main window's label
    // must show that entry's text.
    QCOMPARE(window.server_label()->text(), servers->itemText(2));
    QCOMPARE(window.market_feed().address(), std::string("127.0.0.1"));
  }

  // Two clients log in with the same stored ID and password. Only the first is terminated, once,
  // with the duplicate-login message, and the second keeps running.
  void SecondLoginWithTheSameIdEndsTheFirstClient() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--no-console")});
    const ClientConfig config = ConfigFor(sim);
    FakeServices first_fakes, second_fakes;
    std::string error;
    for (FakeServices* f : {&first_fakes, &second_fakes}) {
      f->store.Write("UserID", "demo", error);
      f->store.Write("PassWord", "demo1234", error);
    }
    // Returns a predicate that holds its client by reference, so it is only valid while that
    // client exists.
    const auto ready = [](Client& c) {
      return [&c] {
        return c.login_dialog()->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() > 0;
      };
    };
    Client first_client(config, first_fakes.services());
    MainWindow& first = first_client.main_window();
    LoginScript first_script(first_client, {TypeAndConnect(QStringLiteral("demo1234"), ready(first_client))});
    QVERIFY(first_client.Start());
    first.show();

    Client second_client(config, second_fakes.services());
    MainWindow& second = second_client.main_window();
    LoginScript second_script(second_client, {TypeAndConnect(QStringLiteral("demo1234"), ready(second_client))});
    QVERIFY(second_client.Start());

    // Polls for up to 10000 ms, because the termination arrives asynchronously after the second
    // login.
    QTRY_COMPARE_WITH_TIMEOUT(first_fakes.terminations, 1, 10000);
    QCOMPARE(first_fakes.prompter.informed,
             QStringList{QStringLiteral("다른 PC에서 중복 접속에 의해 강제 종료되었습니다.")});
    QCOMPARE(second_fakes.terminations, 0);
  }

  void OperatorForceOutEndsTheClient() {
    SimulatorProcess sim(kSimulator, {});
    const ClientConfig config = ConfigFor(sim);
    FakeServices fakes;
    std::string error;
    fakes.store.Write("UserID", "demo", error);
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    LoginScript script(window_client, {TypeAndConnect(QStringLiteral("demo1234"), [&] {
      return window_client.login_dialog()->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() > 0;
    })});
    QVERIFY(window_client.Start());
    // Tells the running simulator to force the demo user out; the client must then terminate once
    // and show the operator message.
    sim.Command("forceout demo");
    QTRY_COMPARE_WITH_TIMEOUT(fakes.terminations, 1, 10000);
    QCOMPARE(fakes.prompter.informed, QStringList{QStringLiteral("관리자에 의해 강제 종료되었습니다.")});
  }

  void UpdateCheckAgainstTheWebServer() {
    struct Case {
      QStringList sim_arguments;
      bool answer;
      UpdateOutcome outcome;
      bool setup_saved;
    };
    // The 3.8 version offers an update: accepting it installs and saves the setup file, and
    // declining saves nothing. Version 3.10, a 503 status and a 5000 ms delay all end with no
    // update and no question asked.
    const Case cases[] = {
        {{QStringLiteral("--version-file-version"), QStringLiteral("3.8")}, true,
         UpdateOutcome::kInstalling, true},
        {{QStringLiteral("--version-file-version"), QStringLiteral("3.8")}, false,
         UpdateOutcome::kDeclined, false},
        {{QStringLiteral("--version-file-version"), QStringLiteral("3.10")}, true,
         UpdateOutcome::kNoUpdate, false},
        {{QStringLiteral("--web-status"), QStringLiteral("503")}, true, UpdateOutcome::kNoUpdate,
         false},
        // A web server slower than the time-out counts as a failed download.
        {{QStringLiteral("--version-file-version"), QStringLiteral("9.9"),
          QStringLiteral("--web-delay-ms"), QStringLiteral("5000")},
         true, UpdateOutcome::kNoUpdate, false},
    };
    for (const Case& c : cases) {
      // The case's arguments are copied before --no-console is appended, so the const table is
      // left unchanged.
      SimulatorProcess sim(kSimulator, QStringList(c.sim_arguments) << QStringLiteral("--no-console"));
      const ClientConfig config = ConfigFor(sim);
      QTemporaryDir dir;
      const QString previous = QDir::currentPath();
      QDir::setCurrent(dir.path());
      testing::FakePrompter prompter;
      prompter.answers = {c.answer};
      QtUpdatePlatform platform(prompter, 300);
      const UpdateOutcome outcome = RunUpdateCheck(platform, config.web_base);
      QDir::setCurrent(previous);
      QCOMPARE(outcome, c.outcome);
      QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("KivoPexSetup.exe"))), c.setup_saved);
      // A question is asked only when an update is offered; every path that ends in kNoUpdate asks
      // nothing.
      QCOMPARE(prompter.asked.size(), c.outcome == UpdateOutcome::kNoUpdate ? 0 : 1);
    }
  }

  // The real program, unattended, as the README's main command runs it:
  // it logs in, saves pictures, closes and has written its settings.
  void ClientProgramLogsInAndRemembersItsChoices() {
    SimulatorProcess sim(kSimulator, {QStringLiteral("--no-console")});
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    {
      QFile file(settings);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The settings file holds no ServerNo. The inner block closes the file before the client
      // process reads it.
      file.write("[KivoPex]\nUserID=demo\nPassWord=demo1234\nFontSize=1\nHtsWin=3\n");  // no server yet
    }
    QProcess client;
    client.setWorkingDirectory(dir.path());
    client.setProgram(kClient);
    // The client is pointed at each of the simulator's ports and logs in by itself with the stored
    // credentials. It saves both pictures and quits after the second one, which was taken 500 ms
    // in.
    client.setArguments({QStringLiteral("--account-host"),
                         QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("account"))),
                         QStringLiteral("--market-port"),
                         QString::number(sim.Port(QStringLiteral("market"))),
                         QStringLiteral("--strategy-host"),
                         QStringLiteral("127.0.0.1:%1").arg(sim.Port(QStringLiteral("strategy"))),
                         QStringLiteral("--web-base"),
                         QStringLiteral("http://127.0.0.1:%1").arg(sim.Port(QStringLiteral("web"))),
                         QStringLiteral("--settings"), settings, QStringLiteral("--log-folder"),
                         dir.filePath(QStringLiteral("logs")), QStringLiteral("--auto-connect"),
                         QStringLiteral("--login-screenshot"), dir.filePath(QStringLiteral("login.png")),
                         QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("main.png")),
                         QStringLiteral("--screenshot-delay"), QStringLiteral("500"),
                         QStringLiteral("--quit-after-screenshot")});
    client.start();
    // Fails the test if the process has not exited within 30000 ms.
    QVERIFY(client.waitForFinished(30000));
    QCOMPARE(client.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.exitCode(), 0);
    QVERIFY(QImage(dir.filePath(QStringLiteral("login.png"))).width() >= 420);
    QCOMPARE(QImage(dir.filePath(QStringLiteral("main.png"))).size(), QSize(1089, 640));  // medium
    // VersionInfo.txt is looked for in the working directory set above.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("VersionInfo.txt"))));

    QtSettingsStore store(settings);
    QCOMPARE(store.Read("UserID"), std::optional<std::string>("demo"));
    // With no server stored beforehand, the client writes "0" when it closes.
    QCOMPARE(store.Read("ServerNo"), std::optional<std::string>("0"));  // written at close
    QCOMPARE(store.Read("FontSize"), std::optional<std::string>("1"));
    QCOMPARE(store.Read("HtsWin"), std::optional<std::string>("3"));
    QCOMPARE(store.Read("Password"), std::optional<std::string>("demo1234"));
  }
};

}  // namespace pex

// QTEST_MAIN builds the application object and runs the private slots in declaration order,
// starting with initTestCase.
QTEST_MAIN(pex::LoginEndToEndTest)
#include "login_e2e_test.moc"
