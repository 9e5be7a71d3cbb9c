// The client against a simulator that goes away and comes back on the same
// ports: every connection is made again, the member is logged in again, the
// lists move again, and the outage shows once.
#include <QHostAddress>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "gui/platform/fonts.h"
#include "model/account/account_record.h"
#include "model/account/maintenance_rules.h"
#include "model/market/market_tables.h"
#include "support/sim_client.h"
#include "support/simulator_process.h"

namespace pex {
namespace {

using testing::SimClient;
using testing::SimulatorProcess;

const QString kSim = QStringLiteral(KIVOPEX_SIM_PATH);

int CountLines(const QString& log, const QString& part) {
  return static_cast<int>(log.count(part));
}

// With KIVOPEX_PICTURE_DIR set, the window is saved there as `name`: the
// pictures of the README are made this way.
void SavePicture(QWidget& window, const char* name) {
  const QString dir = qEnvironmentVariable("KIVOPEX_PICTURE_DIR");
  if (!dir.isEmpty()) window.grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

}  // namespace

class ReconnectEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void ARestartedSimulatorIsConnectedToAndLoggedInAgain() {
    QTemporaryDir data;
    const QStringList live = {QStringLiteral("--data-dir"), data.path(),
                              QStringLiteral("--market-tick-ms"), QStringLiteral("200")};
    auto sim = std::make_unique<SimulatorProcess>(kSim, live);
    const ClientConfig config = testing::ConfigForSimulator(*sim);
    QVERIFY(config.market_port > 0);
    QStringList same_ports = live;
    same_ports << QStringLiteral("--account-port") << QString::number(config.account_port)
               << QStringLiteral("--market-port") << QString::number(config.market_port)
               << QStringLiteral("--strategy-port") << QString::number(config.strategy_port)
               << QStringLiteral("--web-port") << QString::number(sim->Port(QStringLiteral("web")));

    SimClient client(config);
    QVERIFY(client.Login());
    MainWindow& window = *client.window;
    const MarketFeed& market = window.market_feed();
    QTRY_VERIFY_WITH_TIMEOUT(market.tables().Get(MarketTable::kFeatured).current.Is(kTagFeatured),
                             15000);
    QTRY_VERIFY_WITH_TIMEOUT(window.strategy_combo()->count() > 0, 15000);

    sim.reset();  // the service goes away
    QTRY_VERIFY_WITH_TIMEOUT(market.health().stale(), 10000);
    const MarketRecord kept = market.tables().Get(MarketTable::kFeatured).current;
    QVERIFY(kept.Is(kTagFeatured));  // the last good lists stay
    QTRY_VERIFY(window.connection_label()->isVisible());
    QVERIFY(window.connection_label()->text().contains(QStringLiteral("시세 서버 연결 끊김")));

    QTest::qWait(2500);  // a few attempts go unanswered meanwhile
    window.show();
    SavePicture(window, "reconnect-down.png");
    sim = std::make_unique<SimulatorProcess>(kSim, same_ports);
    QVERIFY(sim->Port(QStringLiteral("market")) == config.market_port);

    // Back: records move the lists again and the marks go.
    QTRY_VERIFY_WITH_TIMEOUT(!market.health().stale(), 40000);
    QTRY_VERIFY_WITH_TIMEOUT(!(market.tables().Get(MarketTable::kFeatured).current == kept), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(window.strategy_combo()->count() > 0, 40000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.connection_label()->isVisible(), 40000);
    // The member is logged in again on the new account connection.
    QVERIFY(sim->WaitForLog(QRegularExpression(QStringLiteral("demo"))).hasMatch());
    QTRY_VERIFY_WITH_TIMEOUT(
        window.event_log_view()->toPlainText().contains(QStringLiteral("관리서버 다시 로그인")),
        40000);

    // One box per feed for the whole outage, and one lost and one back line each.
    QCOMPARE(client.fakes.prompter.errors.size(), 2);
    const QString log = window.event_log_view()->toPlainText();
    QCOMPARE(CountLines(log, QStringLiteral("시세 서버 연결 끊김")), 1);
    QCOMPARE(CountLines(log, QStringLiteral("시세 서버 다시 연결")), 1);
    QCOMPARE(CountLines(log, QStringLiteral("전략 서버 연결 끊김")), 1);
    QCOMPARE(CountLines(log, QStringLiteral("전략 서버 다시 연결")), 1);
    QVERIFY(client.fakes.prompter.informed.isEmpty());
    SavePicture(window, "reconnect-back.png");
  }

  void APasswordChangedWhileAwayIsRefusedOnceAndTheWindowSaysLoggedOut() {
    SimulatorProcess sim(kSim, {QStringLiteral("--market-tick-ms"), QStringLiteral("200")});
    SimClient client(testing::ConfigForSimulator(sim));
    QVERIFY(client.Login());
    MainWindow& window = *client.window;
    QTRY_VERIFY_WITH_TIMEOUT(
        window.market_feed().tables().Get(MarketTable::kFeatured).current.Is(kTagFeatured), 15000);

    // Meanwhile the member changes the password from another place.
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost,
                        static_cast<quint16>(sim.Port(QStringLiteral("account"))));
    QVERIFY(other.waitForConnected(5000));
    const AccountRecord change =
        ChangePasswordRequest({"demo", "demo1234", "newpass99", "newpass99"});
    other.write(reinterpret_cast<const char*>(change.data()), static_cast<qint64>(change.size()));
    QTRY_VERIFY_WITH_TIMEOUT(other.bytesAvailable() >= qint64(kAccountRecordSize), 5000);
    QVERIFY(ResultCodeIs(std::span(reinterpret_cast<const std::uint8_t*>(other.readAll().constData()),
                                   kAccountRecordSize),
                         "00"));

    // Every connection drops: the login sent again is refused, once.
    sim.Command("dropall");
    QTRY_COMPARE_WITH_TIMEOUT(client.fakes.prompter.informed.size(), 1, 15000);
    QCOMPARE(client.fakes.prompter.informed[0],
             QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다."));
    QTRY_VERIFY(window.connection_label()->text().contains(QStringLiteral("관리서버 로그인 해제")));
    // The feeds go on.
    const MarketRecord featured = window.market_feed().tables().Get(MarketTable::kFeatured).current;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window.market_feed().tables().Get(MarketTable::kFeatured).current == featured), 15000);
    QVERIFY(!window.market_feed().health().stale());
    QTest::qWait(2000);
    QCOMPARE(client.fakes.prompter.informed.size(), 1);
  }
};

}  // namespace pex

QTEST_MAIN(pex::ReconnectEndToEndTest)
#include "reconnect_e2e_test.moc"
