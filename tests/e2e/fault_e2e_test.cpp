// The client's main window against a simulator that misbehaves on purpose:
// each fault mode of the market feed, the strategy feed and the account
// service. Whatever the server does, the window stays up, its event loop
// keeps turning, the tables keep the last good record, what was shown stays
// shown, and the user sees the message the client gives for that failure.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "gui/login/login_dialog.h"
#include "core/cp949.h"
#include "model/market/market_rows.h"
#include "model/market/signal_grid.h"
#include "model/strategy/strategy_result_list.h"
#include "model/strategy/strategy_rows.h"
#include "support/sim_client.h"
#include "gui/platform/fonts.h"
#include "gui/main/main_window.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::ConfigForSimulator;
using testing::LoopProbe;
using testing::SimClient;
using testing::SimulatorProcess;

namespace {

const QString kSimulator = QStringLiteral(KIVOPEX_SIM_PATH);

// The faults are checked against the plain client, whose connections end at
// their first error (reconnection is tested in reconnect_e2e_test.cpp and
// the session tests).
ClientConfig PlainConfig(SimulatorProcess& sim) {
  ClientConfig config = ConfigForSimulator(sim);
  config.reconnect = false;
  return config;
}
const QString kConnectionError =
    QStringLiteral(" KIVO 관리서버에 연결할 수 없습니다. 잠시후 다시 접속하시기 바랍니다. ");

// Generous bounds: the machine is shared, and these guard against a stall,
// they do not measure.
constexpr int kMaxGapMs = 1500;
constexpr int kListsTimeoutMs = 20000;
// Each mode is watched for at least this long, and the probe's 20 ms timer
// must fire at least a quarter of the times it would on an idle loop.
constexpr qint64 kWatchMs = 2000;

// The loop kept turning: enough ticks over the whole watch, no long gap.
void CheckProbe(const LoopProbe& probe) {
  QTest::qWait(static_cast<int>(std::max<qint64>(0, kWatchMs - probe.elapsed_ms())));
  qInfo("probe: %d ticks in %lld ms, longest gap %lld ms", probe.ticks(), probe.elapsed_ms(),
        probe.longest_gap_ms());
  QVERIFY2(probe.ticks() >= probe.elapsed_ms() / 20 / 4, qPrintable(QString::number(probe.ticks())));
  QVERIFY2(probe.longest_gap_ms() < kMaxGapMs, qPrintable(QString::number(probe.longest_gap_ms())));
}

// A fast live market: many ticks in a few seconds.
QStringList SimArguments(const char* fault_option, const QString& mode) {
  return {QStringLiteral("--no-console"),      QStringLiteral("--seed"),
          QStringLiteral("11"),                QStringLiteral("--speed"),
          QStringLiteral("30"),                QStringLiteral("--market-tick-ms"),
          QStringLiteral("200"),               QString::fromLatin1(fault_option),
          mode};
}

std::vector<std::string> Cells(const GridModel& grid) {
  std::vector<std::string> cells;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(grid.Cell(c, r));
  }
  return cells;
}

// The names the main grid shows (data rows with a name cell), sorted.
std::vector<std::string> GridNames(const GridModel& grid) {
  std::vector<std::string> names;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!grid.Cell(0, r).empty()) names.push_back(grid.Cell(0, r).substr(2));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The main grid (tab 0, default order) shows exactly the today table's
// current copy: every cell of every data row as a fresh build gives it.
bool MainGridShowsToday(const MainWindow& window) {
  const MarketRecord& today = window.market_feed().tables().Get(MarketTable::kToday).current;
  GridModel expected(kSignalGridColumns, kSignalGridDataRows + 1);
  FlashSlots flashes;
  BuildSignalGrid(today, today, 1, SortSetting{}, expected, flashes, 0);
  const GridModel& shown = window.stock_grid()->model();
  for (int r = 1; r <= kSignalGridDataRows; ++r) {
    for (int c = 0; c < kSignalGridColumns; ++c) {
      if (shown.Cell(c, r) != expected.Cell(c, r)) return false;
    }
  }
  return true;
}

std::vector<MarketRecord> Tables(const MarketTables& tables) {
  std::vector<MarketRecord> copies;
  for (MarketTable t : {MarketTable::kTheme, MarketTable::kToday, MarketTable::kHoldings,
                        MarketTable::kNewHigh, MarketTable::kFeatured, MarketTable::kThemeStocks}) {
    copies.push_back(tables.Get(t).current);
  }
  return copies;
}

// The memo shows exactly the event log's lines, newest first.
bool MemoShowsTheLog(const MainWindow& window) {
  const QStringList memo = window.event_log_view()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const auto& lines = window.market_feed().event_log().lines();
  if (static_cast<std::size_t>(memo.size()) != lines.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (memo[static_cast<qsizetype>(i)] != QString::fromStdString(lines[i])) return false;
  }
  return true;
}

// The strategy grid shows what the current result gives, row for row.
bool StrategyGridShowsTheResult(MainWindow& window) {
  GridModel expected;
  expected.SetColCount(window.strategy_grid()->model().ColCount());
  expected.SetRowCount(window.strategy_grid()->model().RowCount());
  ShowStrategyResult(window.strategy_results().current(), expected);
  const GridModel& shown = window.strategy_grid()->model();
  for (int r = 1; r < shown.RowCount(); ++r) {
    for (int c : {0, 1, 2, 3, 4, 9}) {
      if (shown.Cell(c, r) != expected.Cell(c, r)) return false;
    }
  }
  return true;
}

// Data rows of the strategy grid that show a stock.
int StrategyRowsShown(const GridModel& grid) {
  int n = 0;
  for (int r = 1; r < grid.RowCount(); ++r) n += grid.Cell(0, r).empty() ? 0 : 1;
  return n;
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// The fault modes of a feed: the generic socket-error boxes each brings,
// and whether the feed's lists still get through.
void AddFeedFaultRows() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<int>("error_boxes");
  QTest::addColumn<bool>("lists");
  QTest::newRow("drop") << "drop" << 1 << true;
  QTest::newRow("garbage") << "garbage" << 0 << true;
  QTest::newRow("drip") << "drip" << 0 << true;
  QTest::newRow("burst") << "burst" << 0 << true;
  QTest::newRow("bad-count") << "bad-count" << 0 << true;
  QTest::newRow("long-strings") << "long-strings" << 0 << true;
  QTest::newRow("bad-reals") << "bad-reals" << 0 << true;
  QTest::newRow("refuse") << "refuse" << 1 << false;
  QTest::newRow("silent") << "silent" << 0 << false;
}

}  // namespace

class FaultEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  // With reconnection on: a refusing server and one that cuts every
  // connection after half a record are tried again on the backoff schedule
  // without a box per attempt, and whole records only ever reach the tables.
  void MarketFeedFaultsWithReconnection_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("refuse") << QStringLiteral("refuse");
    QTest::newRow("drop") << QStringLiteral("drop");
    QTest::newRow("garbage") << QStringLiteral("garbage");
  }

  void MarketFeedFaultsWithReconnection() {
    QFETCH(QString, mode);
    SimulatorProcess sim(kSimulator, SimArguments("--market-fault", mode));
    SimClient client(ConfigForSimulator(sim));
    QVERIFY(client.Login());
    MainWindow& window = *client.window;
    const MarketFeed& market = window.market_feed();
    const QStringList& errors = client.fakes.prompter.errors;
    const auto log_count = [&](const QString& part) {
      return static_cast<int>(window.event_log_view()->toPlainText().count(part));
    };
    if (mode == "refuse") {
      // Attempts at about 1, 3 and 7 seconds: one box and one lost line for the outage.
      QTRY_VERIFY_WITH_TIMEOUT(market.health().stale(), 5000);
      QTest::qWait(4000);
      QCOMPARE(errors.size(), 1);
      QCOMPARE(log_count(QStringLiteral("시세 서버 연결 끊김")), 1);
      QVERIFY(market.health().stale());
      QVERIFY(market.tables().Get(MarketTable::kToday).current == MarketRecord{});
    } else if (mode == "drop") {
      // Each connection brings the day's lists whole, then half a record:
      // the feed comes back after each cut, with a lost and a back line.
      QTRY_VERIFY_WITH_TIMEOUT(log_count(QStringLiteral("시세 서버 다시 연결")) >= 1, 15000);
      QVERIFY(log_count(QStringLiteral("시세 서버 연결 끊김")) >= 1);
      QVERIFY(errors.size() <= log_count(QStringLiteral("시세 서버 연결 끊김")));
      for (MarketTable table : {MarketTable::kToday, MarketTable::kFeatured, MarketTable::kTheme}) {
        const MarketRecord& current = market.tables().Get(table).current;
        QVERIFY(current == MarketRecord{} || ClassifyMarketRecord(current.bytes()) !=
                                                 MarketRecordType::kUnknown);
      }
    } else {
      // Garbage between good records is no loss: no box, no mark.
      const MarketRecord featured = market.tables().Get(MarketTable::kFeatured).current;
      QTRY_VERIFY_WITH_TIMEOUT(!(market.tables().Get(MarketTable::kFeatured).current == featured),
                               15000);
      QVERIFY(errors.isEmpty());
      QVERIFY(!market.health().stale());
    }
  }

  void MarketFeedFaults_data() {
    AddFeedFaultRows();  // lists: the day's lists get through
  }

  void MarketFeedFaults() {
    QFETCH(QString, mode);
    QFETCH(int, error_boxes);
    QFETCH(bool, lists);
    SimulatorProcess sim(kSimulator, SimArguments("--market-fault", mode));
    SimClient client(PlainConfig(sim));
    QVERIFY(client.Login());
    LoopProbe probe;
    MainWindow& window = *client.window;
    const MarketTables& tables = window.market_feed().tables();
    const GridModel& grid = window.stock_grid()->model();
    const QStringList& errors = client.fakes.prompter.errors;

    if (lists) {
      // The day's lists, whole, with tab 0 built from them.
      QTRY_VERIFY_WITH_TIMEOUT(tables.Get(MarketTable::kFeatured).current.Is(kTagFeatured) &&
                                   tables.Get(MarketTable::kToday).current.Is(kTagToday) &&
                                   tables.Get(MarketTable::kTheme).current.Is(kTagThemeList),
                               kListsTimeoutMs);
      QTRY_VERIFY(MainGridShowsToday(window));
      QVERIFY(!GridNames(grid).empty());
    }

    if (mode == "drop") {
      // Half a record, then the connection is gone: one error box, and
      // everything stays as the last whole records left it.
      QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
      const std::vector<MarketRecord> kept = Tables(tables);
      const std::vector<std::string> shown = Cells(grid);
      const std::size_t logged = window.market_feed().event_log().lines().size();
      QTest::qWait(1000);
      QVERIFY(Tables(tables) == kept);
      QVERIFY(Cells(grid) == shown);
      QCOMPARE(window.market_feed().event_log().lines().size(), logged);
      QVERIFY(tables.Get(MarketTable::kToday).current.RowCount() > 0);
    } else if (mode == "garbage" || mode == "drip") {
      // Records after the garbage (or after a dripped record) still arrive
      // whole: the featured list moves on with the market.
      const MarketRecord featured = tables.Get(MarketTable::kFeatured).current;
      QTRY_VERIFY_WITH_TIMEOUT(!(tables.Get(MarketTable::kFeatured).current == featured), 15000);
    } else if (mode == "burst") {
      // The burst ends with the stocks of a theme that nobody asked for:
      // once they are in, all 10,000 records were read.
      QTRY_VERIFY_WITH_TIMEOUT(tables.Get(MarketTable::kThemeStocks).current.Is(kTagThemeStocks), 60000);
      QVERIFY(tables.Get(MarketTable::kThemeStocks).current.RowCount() > 0);
    } else if (mode == "bad-count") {
      // Counts above 60 show 60 rows; counts below 0 show none.
      bool saw_high = false, saw_low = false;
      QElapsedTimer clock;
      clock.start();
      while ((!saw_high || !saw_low) && clock.elapsed() < 15000) {
        QTest::qWait(20);
        const MarketRecord& today = tables.Get(MarketTable::kToday).current;
        const MarketRecord& featured = tables.Get(MarketTable::kFeatured).current;
        // Between a featured-stock record and the next today list the grid shows the today table.
        if (!MainGridShowsToday(window)) continue;
        const int rows = static_cast<int>(GridNames(grid).size());
        QVERIFY(rows <= kMarketRowCapacity);
        if (today.RawRowCount() > kMarketRowCapacity && rows == kMarketRowCapacity) saw_high = true;
        if (today.RawRowCount() < 0 && rows == 0) saw_low = true;
        QVERIFY(featured.RowCount() >= 0 && featured.RowCount() <= kMarketRowCapacity);
      }
      QVERIFY(saw_high);
      QVERIFY(saw_low);
      QVERIFY(window.theme_grid()->model().RowCount() <= 31);
    } else if (mode == "long-strings") {
      // A text whose length byte claims more than its field is read as the
      // whole field, never past it: names of at most 40 bytes, codes of 10.
      bool overstated = false;
      for (const SignalRow& row : DecodeSignalRows(tables.Get(MarketTable::kToday).current)) {
        QVERIFY(row.name.size() <= market_row::kNameCapacity);
        QVERIFY(row.code.text.size() <= market_row::kCodeCapacity);
        overstated = overstated || row.code.length_byte > market_row::kCodeCapacity;
      }
      QVERIFY(overstated);
      for (int r = 1; r < grid.RowCount(); ++r) {
        QVERIFY(grid.Cell(kSignalGridCodeColumn, r).size() <= market_row::kCodeCapacity);
      }
    } else if (mode == "bad-reals") {
      // A row whose change rate is not a finite number shows an empty rate
      // cell; the rows with good rates show theirs.
      QTRY_VERIFY(MainGridShowsToday(window));
      const MarketRecord today = tables.Get(MarketTable::kToday).current;
      int bad = 0, good = 0;
      for (const SignalRow& row : DecodeSignalRows(today)) {
        for (int r = 1; r < grid.RowCount(); ++r) {
          if (grid.Cell(kSignalGridCodeColumn, r) != Cp949ToUtf8(row.code.text)) continue;
          if (std::isfinite(row.change_rate)) {
            QVERIFY(!grid.Cell(2, r).empty());
            ++good;
          } else {
            QVERIFY2(grid.Cell(2, r).empty(), (grid.Cell(2, r) + " for " + std::to_string(row.change_rate)).c_str());
            ++bad;
          }
        }
      }
      QVERIFY(bad > 0);
      QVERIFY(good > 0);
      // The theme list and the event log were built from such values too.
      QVERIFY(tables.Get(MarketTable::kTheme).current.RowCount() > 0);
    } else {
      // Refused, or never answered: nothing arrives and nothing is shown.
      QTest::qWait(2000);
      for (const MarketRecord& table : Tables(tables)) QVERIFY(table == MarketRecord());
      QVERIFY(GridNames(grid).empty());
    }

    // Whatever the mode: the window is up, its loop kept turning, the
    // message came as often as the client gives it, and the memo shows the log.
    CheckProbe(probe);
    QVERIFY(window.isVisible());
    QCOMPARE(errors.size(), error_boxes);
    if (error_boxes > 0) QVERIFY(errors.front().startsWith(QStringLiteral("소켓 오류")));
    QCOMPARE(client.fakes.terminations, 0);
    QVERIFY(MemoShowsTheLog(window));
    if (lists) {
      QTRY_VERIFY(MainGridShowsToday(window));
      QVERIFY(tables.Get(MarketTable::kTheme).current.Is(kTagThemeList));
    }
  }

  void StrategyFeedFaults_data() {
    AddFeedFaultRows();  // lists: the strategy list gets through
  }

  void StrategyFeedFaults() {
    QFETCH(QString, mode);
    QFETCH(int, error_boxes);
    QFETCH(bool, lists);
    SimulatorProcess sim(kSimulator, SimArguments("--strategy-fault", mode));
    SimClient client(PlainConfig(sim));
    QVERIFY(client.Login());
    LoopProbe probe;
    MainWindow& window = *client.window;
    window.tab_bar()->setCurrentIndex(5);
    QComboBox* chooser = window.strategy_combo();
    const GridModel& grid = window.strategy_grid()->model();
    const StrategyResultList& results = window.strategy_results();
    const QStringList& errors = client.fakes.prompter.errors;

    if (lists) {
      const int list_timeout_ms = mode == "burst" ? 60000 : kListsTimeoutMs;
      QTRY_VERIFY_WITH_TIMEOUT(chooser->count() > 0, list_timeout_ms);
      QVERIFY(chooser->count() <= kStrategyEntryCapacity);
      if (mode == "burst") {
        // 9,999 results came before the list: the last one is shown.
        QVERIFY(results.current().Is(kTagStrategyResult));
        QVERIFY(StrategyGridShowsTheResult(window));
      }
      Choose(chooser, 0);
      QTRY_VERIFY_WITH_TIMEOUT(results.current().Is(kTagStrategyResult), kListsTimeoutMs);
      QTRY_VERIFY(StrategyGridShowsTheResult(window));
    }

    if (mode == "drop") {
      // The second result is cut in the middle with the connection: one
      // error box; the first result and the list stay.
      QTRY_VERIFY(StrategyRowsShown(grid) > 0);
      const StrategyRecord shown_result = results.current();
      const std::vector<std::string> shown = Cells(grid);
      const int items = chooser->count();
      Choose(chooser, 1);
      QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 5000);
      QTest::qWait(500);
      QVERIFY(results.current() == shown_result);
      QVERIFY(Cells(grid) == shown);
      QCOMPARE(chooser->count(), items);
    } else if (mode == "garbage" || mode == "drip" || mode == "long-strings" || mode == "bad-reals" ||
               mode == "bad-count") {
      // Every answer is read whole, whatever came around it. Two strategies
      // with different results, chosen in turn, each replace the shown one.
      const StrategyRecord first = results.current();
      int other = -1;
      for (int i = 1; i < std::min(chooser->count(), 12) && other < 0; ++i) {
        Choose(chooser, i);
        if (QTest::qWaitFor([&] { return !(results.current() == first); }, 3000)) other = i;
      }
      QVERIFY2(other > 0, "no two strategies with different results");
      for (int index : {0, other, 0, other}) {
        const StrategyRecord before = results.current();
        Choose(chooser, index);
        QTRY_VERIFY_WITH_TIMEOUT(!(results.current() == before), kListsTimeoutMs);
        QVERIFY(StrategyGridShowsTheResult(window));
        const int raw = results.current().RawCount();
        if (mode == "bad-count") {
          // The count is taken as its nearest bound.
          QCOMPARE(StrategyRowsShown(grid), std::clamp(raw, 0, kStrategyEntryCapacity));
        }
        if (mode == "long-strings") {
          for (int r = 1; r < grid.RowCount(); ++r) {
            QVERIFY(grid.Cell(kStrategyCodeColumn, r).size() <= strategy_row::kCodeCapacity);
          }
        }
      }
      if (mode == "bad-reals") {
        // Ordering by the server's rate copes with NaN and infinities, and
        // a header click re-orders and shows the same rows.
        const int rows = StrategyRowsShown(grid);
        QTest::mouseClick(window.strategy_grid()->viewport(), Qt::LeftButton, {},
                          window.strategy_grid()->CellRect(2, 0).center());
        QCOMPARE(results.sort_direction(), -1);
        QCOMPARE(StrategyRowsShown(grid), rows);
        QVERIFY(StrategyGridShowsTheResult(window));
      }
      QVERIFY(chooser->count() > 0);
    } else if (!lists) {
      QTest::qWait(2000);
      QCOMPARE(chooser->count(), 0);
      QVERIFY(results.current() == StrategyRecord());
    }

    CheckProbe(probe);
    QVERIFY(window.isVisible());
    QCOMPARE(errors.size(), error_boxes);
    QCOMPARE(client.fakes.terminations, 0);
    // The market feed was not disturbed by the strategy feed's trouble.
    QTRY_VERIFY_WITH_TIMEOUT(window.market_feed().tables().Get(MarketTable::kFeatured).current.Is(kTagFeatured),
                             kListsTimeoutMs);
  }

  void AccountServiceFaults_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("logs_in");
    QTest::newRow("drop") << "drop" << true;
    QTest::newRow("garbage") << "garbage" << true;
    QTest::newRow("drip") << "drip" << true;
    QTest::newRow("long-strings") << "long-strings" << true;
    QTest::newRow("refuse") << "refuse" << false;
    QTest::newRow("silent") << "silent" << false;
  }

  void AccountServiceFaults() {
    QFETCH(QString, mode);
    QFETCH(bool, logs_in);
    SimulatorProcess sim(kSimulator, SimArguments("--account-fault", mode));
    SimClient client(PlainConfig(sim));
    LoopProbe probe;
    const QStringList& informed = client.fakes.prompter.informed;

    if (mode == "refuse") {
      // The connection error, once, and start-up ends there.
      QVERIFY(!client.Login());
      QCOMPARE(informed, QStringList{kConnectionError});
      QVERIFY(client.fakes.terminations >= 1);
    } else if (mode == "silent") {
      // No answer and no time-out: the login dialog waits, with no server
      // to choose, until the member gives up.
      bool waiting = false;
      int servers = -1;
      QTimer::singleShot(2500, [&] {
        LoginDialog* login = client.client->login_dialog();
        if (login == nullptr) return;
        waiting = login->isVisible();
        servers = client.ServerCombo()->count();
        login->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
      });
      QVERIFY(!client.Login(false));
      QVERIFY(waiting);
      QCOMPARE(servers, 0);
      QVERIFY(informed.isEmpty());
    } else {
      QVERIFY(client.Login());
      MainWindow& window = *client.window;
      QCOMPARE(client.ServerCombo()->count(), 3);
      QVERIFY(client.ServerCombo()->itemText(0).startsWith(QStringLiteral("KIVO 1서버")));
      // The feeds run as usual on the chosen server.
      QTRY_VERIFY_WITH_TIMEOUT(window.market_feed().tables().Get(MarketTable::kFeatured).current.Is(kTagFeatured),
                               kListsTimeoutMs);
      QTRY_VERIFY_WITH_TIMEOUT(window.strategy_combo()->count() > 0, kListsTimeoutMs);
      if (mode == "drop") {
        // The account connection is cut a little after the login: the
        // client does not watch for that and goes on.
        QTRY_VERIFY_WITH_TIMEOUT(client.client->account().connection_state() ==
                                     QAbstractSocket::UnconnectedState,
                                 5000);
        const MarketRecord featured = window.market_feed().tables().Get(MarketTable::kFeatured).current;
        QTRY_VERIFY_WITH_TIMEOUT(!(window.market_feed().tables().Get(MarketTable::kFeatured).current == featured),
                                 10000);
      }
      CheckProbe(probe);
      QVERIFY(window.isVisible());
      QVERIFY(informed.isEmpty());
      QVERIFY(client.fakes.prompter.errors.isEmpty());
      QCOMPARE(client.fakes.terminations, 0);
    }
    if (!logs_in) CheckProbe(probe);  // the loop turned through the whole start-up
    QVERIFY(logs_in == (client.fakes.terminations == 0));
  }
};

}  // namespace pex

QTEST_MAIN(pex::FaultEndToEndTest)
#include "fault_e2e_test.moc"
