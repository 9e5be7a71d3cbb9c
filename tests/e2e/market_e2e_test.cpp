// The client's main window against the simulator's live market.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "gui/login/login_dialog.h"
#include "core/cp949.h"
#include "model/market/market_rows.h"
#include "support/fake_services.h"
#include "support/simulator_process.h"
#include "gui/platform/fonts.h"
#include "app/client.h"
#include "gui/main/main_window.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::FakeServices;
using testing::SimulatorProcess;

namespace {

// Skips row 0 and empty rows and drops the first two characters of each column-0 cell. The names
// are sorted, so the comparison does not depend on row order.
std::vector<std::string> GridNames(const GridModel& grid) {
  std::vector<std::string> names;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!grid.Cell(0, r).empty()) names.push_back(grid.Cell(0, r).substr(2));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Decodes the record's signal rows, converts each CP949 name to UTF-8 and sorts the result so it
// can be compared with GridNames.
std::vector<std::string> TableNames(const MarketRecord& record) {
  std::vector<std::string> names;
  for (const SignalRow& row : DecodeSignalRows(record)) names.push_back(Cp949ToUtf8(row.name));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

class MarketEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  // The fixed seed, speed 30 and a 200 ms market tick keep the simulated market repeatable and
  // fast.
  void LiveListsReachTheirTabs() {
    SimulatorProcess sim(QStringLiteral(KIVOPEX_SIM_PATH),
                         {QStringLiteral("--no-console"), QStringLiteral("--seed"), QStringLiteral("11"),
                          QStringLiteral("--speed"), QStringLiteral("30"),
                          QStringLiteral("--market-tick-ms"), QStringLiteral("200")});
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = sim.Port(QStringLiteral("account"));
    config.market_port = sim.Port(QStringLiteral("market"));
    config.strategy_port = sim.Port(QStringLiteral("strategy"));
    config.web_base = "http://127.0.0.1:" + std::to_string(sim.Port(QStringLiteral("web")));
    QVERIFY(config.market_port > 0);

    FakeServices fakes;
    std::string error;
    fakes.store.Write("UserID", "demo", error);
    fakes.store.Write("PassWord", "demo1234", error);
    Client window_client(config, fakes.services());
    MainWindow& window = window_client.main_window();
    // Clicks OK with the stored credentials once the server list has arrived, then stops, so the
    // login is sent only once.
    QTimer press;
    connect(&press, &QTimer::timeout, this, [&] {
      LoginDialog* login = window_client.login_dialog();
      if (login == nullptr || !login->isVisible() ||
          login->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() == 0) {
        return;
      }
      press.stop();
      login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    press.start(20);
    QVERIFY(window_client.Start());
    window.show();

    const GridModel& grid = window.stock_grid()->model();
    const MarketTables& tables = window.market_feed().tables();
    // Tab 0 shows today's list once a featured-stock record has followed it.
    QTRY_VERIFY_WITH_TIMEOUT(tables.Get(MarketTable::kFeatured).current.Is(kTagFeatured) &&
                                 tables.Get(MarketTable::kToday).current.RowCount() > 0,
                             15000);
    // The grid may lag behind the tables, so the sorted names are compared again and again for up
    // to 5000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(GridNames(grid), TableNames(tables.Get(MarketTable::kToday).current),
                              5000);

    // There is no retry here: the grid must show the holdings names as soon as tab 1 becomes
    // current.
    window.tab_bar()->setCurrentIndex(1);
    QCOMPARE(GridNames(grid), TableNames(tables.Get(MarketTable::kHoldings).current));
    // None of these steps may have raised an error box.
    QVERIFY(fakes.prompter.errors.isEmpty());
  }
};

}  // namespace pex

// Runs initTestCase first, then the single test slot.
QTEST_MAIN(pex::MarketEndToEndTest)
#include "market_e2e_test.moc"
