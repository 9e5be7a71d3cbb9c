/*
 * Drives the client's start-up from end to end against a scripted account peer and fake services.
 * It covers a login that opens the stored server, a forced logout, an accepted update and an
 * unreachable account service. Each test fills the fake settings store, points the config's
 * account port at the peer, builds a Client and arms PressConnectWhenShown before Start, so that
 * the login dialog is confirmed from inside Start. It then checks the main window, the requests
 * the peer saw and what the store holds after the window closes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/login/login_dialog.h"
#include "core/cp949.h"
#include "support/fake_services.h"
#include "support/scripted_account_peer.h"
#include "gui/platform/fonts.h"
#include "app/client.h"
#include "gui/main/main_window.h"

namespace pex {

using testing::FakeServices;
using testing::ScriptedAccountPeer;

namespace {

ServerList FiveServers() {
  ServerList list;
  // The fourth name keeps its surrounding spaces, so the label check can show that the name is
  // displayed untrimmed.
  list.names = {"1서버", "2서버", "3서버", " 4서버 ", "5서버"};
  // The names and the notice travel CP949-encoded in the peer's reply, yet the label is compared
  // with UTF-8 text, so the client must decode them.
  for (auto& name : list.names) name = Utf8ToCp949(name);
  list.addresses = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  list.notice = Utf8ToCp949("시험 공지");
  return list;
}

// Accepts the password "right-pass" and nothing else.
std::vector<AccountRecord> Service(const AccountRequest& request) {
  if (request.type == ShortString::Of(kServerListRequest)) {
    return {BuildServerListReply(FiveServers())};
  }
  if (request.type == ShortString::Of(kLoginMessage)) {
    // "00" answers the right password and "02" any other; requests of other types get no reply at
    // all.
    return {BuildResultReply(kLoginMessage, request.second == "right-pass" ? "00" : "02")};
  }
  return {};
}

// Presses the connect button once the login dialog is up.
void PressConnectWhenShown(Client& client) {
  // The timer is parented to the client, so it goes with it. It polls every 20 ms because the
  // dialog only appears once Start has begun, and its ticks can only fire while Start runs an
  // event loop.
  auto* timer = new QTimer(&client);
  QObject::connect(timer, &QTimer::timeout, &client, [&client, timer] {
    LoginDialog* login = client.login_dialog();
    if (login == nullptr || !login->isVisible()) return;
    // The timer stops before the click, so a later tick cannot press the button a second time.
    timer->stop();
    login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
  });
  timer->start(20);
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void LoginOpensTheChosenServerAndCloseWritesTheSettings() {
    FakeServices fakes;
    std::string error;
    fakes.store.Write("UserID", "trader", error);
    fakes.store.Write("PassWord", "right-pass", error);
    fakes.store.Write("ServerNo", "3", error);
    fakes.store.Write("FontSize", "2", error);
    ScriptedAccountPeer peer(Service);
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = peer.port();
    config.web_base = "http://kivo.example";

    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Kivo Pex (kivo.example)"));
    PressConnectWhenShown(window_client);
    QVERIFY(window_client.Start());

    QCOMPARE(window.windowTitle(), QStringLiteral("Kivo Pex 3.7 (kivo.example)"));
    QCOMPARE(window.server_label()->text(), QStringLiteral(" 4서버 "));  // untrimmed
    QCOMPARE(window.market_feed().address(), std::string("127.0.0.4"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(window_client.login_dialog()->isHidden());
    QCOMPARE(fakes.update.downloads, std::vector<std::string>{"http://kivo.example/exe/VersionInfo.txt"});
    // The two requests are the server list and then the login, and only the login carries the
    // chosen server number.
    QCOMPARE(peer.requests().size(), std::size_t{2});
    QCOMPARE(peer.requests()[1].server_no, std::string("3"));

    // Overwriting the user before the close lets the next check show that the close writes back
    // the logged-in user "trader".
    fakes.store.Write("UserID", "someone else", error);
    window.show();
    window.close();
    QCOMPARE(fakes.store.Read("UserID"), std::optional<std::string>("trader"));
    QCOMPARE(fakes.store.Read("ServerNo"), std::optional<std::string>("3"));
    QCOMPARE(fakes.store.Read("FontSize"), std::optional<std::string>("2"));
    QCOMPARE(fakes.terminations, 0);
  }

  void ForcedLogoutAfterLoginEndsWithoutWritingTheSettings() {
    FakeServices fakes;
    std::string error;
    fakes.store.Write("PassWord", "right-pass", error);
    ScriptedAccountPeer peer(Service);
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = peer.port();
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    PressConnectWhenShown(window_client);
    QVERIFY(window_client.Start());
    window.show();

    // This value must survive the forced end, which shows that the forced logout path writes no
    // settings.
    fakes.store.Write("UserID", "before", error);
    peer.Push(BuildTypeOnly(kForcedOut));
    // The pushed record arrives asynchronously, so the count is polled until it reaches 1.
    QTRY_COMPARE(fakes.terminations, 1);
    QCOMPARE(fakes.prompter.informed, QStringList{QStringLiteral("관리자에 의해 강제 종료되었습니다.")});
    window.close();
    QCOMPARE(fakes.store.Read("UserID"), std::optional<std::string>("before"));
  }

  void AcceptedUpdateEndsStartUpBeforeTheLogin() {
    FakeServices fakes;
    fakes.update.version_file = "3.8\r\n";
    fakes.update.accept_update = true;
    std::string error;
    fakes.store.Write("UserID", "mine", error);
    ScriptedAccountPeer peer(Service);
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = peer.port();
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    // Start returns false here because the accepted update ends start-up before any login request
    // is sent.
    QVERIFY(!window_client.Start());
    QCOMPARE(fakes.update.started, std::vector<std::string>{"KivoPexSetup.exe"});
    QVERIFY(fakes.terminations >= 1);
    QVERIFY(window_client.login_dialog()->isHidden());
    window.close();
    QCOMPARE(fakes.store.Read("UserID"), std::optional<std::string>("mine"));
    // No server was ever chosen, so nothing wrote ServerNo.
    QCOMPARE(fakes.store.Read("ServerNo"), std::nullopt);
  }

  void UnreachableAccountServiceEndsStartUp() {
    FakeServices fakes;
    ClientConfig config = ClientConfig::Defaults();
    {
      // Listening on port 0 takes a free port, and the server closes at the end of the block, so
      // the client then finds nothing listening there.
      QTcpServer closed;
      closed.listen(QHostAddress::LocalHost, 0);
      config.account_port = closed.serverPort();
    }
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    QVERIFY(!window_client.Start());
    QCOMPARE(fakes.prompter.informed.size(), 1);
    QVERIFY(fakes.prompter.informed[0].startsWith(QStringLiteral(" KIVO 관리서버")));
  }
};

}  // namespace pex

QTEST_MAIN(pex::StartupTest)
#include "startup_test.moc"
