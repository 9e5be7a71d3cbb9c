// The main window's alerts, event log, theme list and broker link, with the
// market feed played by an independent peer.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include "model/market/market_record_writer.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/broker/simulated_broker.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::LoggedInWindow;

namespace {

// Builds a signal row with the current price fixed at 10000; the average, entry and partial exit
// prices are set independently.
SignalRow Stock(const char* code, const char* name, int average, int entry, int partial) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.price = 10000;
  row.average_price = average;
  row.entry_price = entry;
  row.partial_exit_price = partial;
  return row;
}

// The rate is a fraction: 0.0123 shows as "+1.23   " in the theme grid.
ThemeRow Theme(const char* code, const char* name, double rate) {
  ThemeRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.change_rate = rate;
  return row;
}

QStringList MemoLines(QPlainTextEdit* memo) {
  return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A single click first makes the row current, then a double-click at the centre of its column 1
// cell.
void DoubleClickRow(AlignedGrid* grid, int row) {
  const QPoint at = grid->CellRect(1, row).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class AlertsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void PositionChangesAreLoggedFlashAndSoundFourTimes() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // The baseline has an average of 0; the next record sets average 70000 and entry 71000. The
    // log line uses the entry price and the fake clock's 12:00:00.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 0, 0, 0)}));
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 70000, 71000, 0)}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 1);
    QCOMPARE(MemoLines(rig.window->event_log_view())[0],
             QStringLiteral("  [12:00:00]  추가진입 : 삼성전자  71,000원"));

    // The row flashes: its background leaves the saved white within a tick or two.
    const GridModel& grid = rig.window->stock_grid()->model();
    // Within 2 s the row's colour turns to the flash colour.
    QTRY_COMPARE_WITH_TIMEOUT(grid.ColorRow(1), kFlashLightRed, 2000);
    // Four plays, 800 ms apart, then the alarm is off.
    QTRY_COMPARE_WITH_TIMEOUT(rig.fakes.alarm.plays, 4, 6000);
    // One more second with no fifth play shows the alarm stopped by itself after four.
    QTest::qWait(1000);
    QCOMPARE(rig.fakes.alarm.plays, 4);

    // A tab change stops the flashing and gives the row its colour back.
    rig.window->tab_bar()->setCurrentIndex(1);
    // The row is back to white at once, with no waiting.
    QCOMPARE(grid.ColorRow(1), Color::Rgb(255, 255, 255));
  }

  void AnIdleWindowRunsNoTimer() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // Both timers are looked up by object name; with no events neither one runs.
    auto* flash = rig.window->findChild<QTimer*>(QStringLiteral("TimerFlash"));
    auto* sound = rig.window->findChild<QTimer*>(QStringLiteral("TimerSound"));
    QVERIFY(flash != nullptr && sound != nullptr);
    QVERIFY(!flash->isActive());
    QVERIFY(!sound->isActive());

    // An entry: the row flashes and the alarm sounds; both timers run until done.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 0, 0, 0)}));
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 70000, 71000, 0)}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    QTRY_VERIFY(flash->isActive());
    QVERIFY(sound->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(rig.fakes.alarm.plays, 4, 6000);
    // The sound timer stops after the fourth play, while the flash timer is still running.
    QTRY_VERIFY(!sound->isActive());
    QVERIFY(flash->isActive());
    // The fake clock jumps 5 s, so the 4-second flash ends without real waiting.
    rig.fakes.clock.AdvanceSeconds(5.0);  // the flash ends after 4 seconds
    QTRY_VERIFY(!flash->isActive());
    const GridModel& grid = rig.window->stock_grid()->model();
    QCOMPARE(grid.ColorRow(1), Color::Rgb(255, 255, 255));

    // A chosen strategy waits for its refresh: the timer runs while one is chosen.
    const std::vector<std::string> names = {Utf8ToCp949("돌파")};
    const StrategyRecord list = WriteStrategyList(names);
    // The strategy list goes over the strategy channel as raw bytes. Its arrival alone does not
    // start the flash timer.
    rig.strategy.Send(std::vector<std::uint8_t>(list.bytes().begin(), list.bytes().end()));
    QComboBox* chooser = rig.window->strategy_combo();
    QTRY_COMPARE(chooser->count(), 1);
    QVERIFY(!flash->isActive());
    chooser->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    emit chooser->activated(0);
    QVERIFY(flash->isActive());
  }

  void AccountConnectionLostLogsInAgainOrShowsTheRefusalOnce() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    QPlainTextEdit* log = rig.window->event_log_view();
    // After a dropped account connection the window logs in again on its own and shows no box to
    // the user.
    rig.account().DropClients();
    QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains(QStringLiteral("관리서버 다시 로그인")), 5000);
    QVERIFY(rig.fakes.prompter.informed.isEmpty());

    // Away, the password was changed: the refusal once, then the logged-out state.
    rig.login_reply = "02";
    rig.account().DropClients();
    QTRY_COMPARE_WITH_TIMEOUT(rig.fakes.prompter.informed.size(), 1, 5000);
    QCOMPARE(rig.fakes.prompter.informed[0],
             QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다."));
    QVERIFY(rig.window->connection_label()->isVisible());
    QVERIFY(rig.window->connection_label()->text().contains(QStringLiteral("관리서버 로그인 해제")));
    rig.account().DropClients();
    // After the refusal, a further drop causes no more attempts: the re-login line stays single
    // and no second box appears.
    QTest::qWait(2500);  // past the next backoff steps: no more attempts, no more boxes
    QCOMPARE(rig.fakes.prompter.informed.size(), 1);
    QCOMPARE(log->toPlainText().count(QStringLiteral("관리서버 다시 로그인")), 1);
  }

  void HistoryIsLoggedWithoutAlarm() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // The later row is shown on top. A change of 1 is logged as 신규진입 and -2 as 전체청산, each with its
    // price and time.
    HistoryRow first{Utf8ToCp949("카카오"), 1, 47850, EncodeDateTime({2026, 12, 11, 9, 5, 0, 0})};
    HistoryRow second{Utf8ToCp949("현대차"), -2, 198700, EncodeDateTime({2026, 12, 11, 14, 0, 1, 0})};
    rig.Send(WriteHistoryRecord(std::vector{first, second}));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 2);
    QCOMPARE(MemoLines(rig.window->event_log_view()),
             QStringList({QStringLiteral("  [14:00:01]  전체청산 : 현대차  198,700원"),
                          QStringLiteral("  [09:05:00]  신규진입 : 카카오  47,850원")}));
    QTest::qWait(1000);
    QCOMPARE(rig.fakes.alarm.plays, 0);
  }

  void MemosKeepNoUndoHistory() {
    // Lines put in and dropped all day must not pile up behind the memo.
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // A full record of identical rows: every copy is logged, none is merged.
    std::vector<HistoryRow> rows(kMarketRowCapacity,
                                 HistoryRow{Utf8ToCp949("카카오"), 1, 47850, EncodeDateTime({2026, 12, 11, 9, 5, 0, 0})});
    rig.Send(WriteHistoryRecord(rows));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), kMarketRowCapacity);
    // Neither memo keeps undo steps.
    QCOMPARE(rig.window->event_log_view()->document()->availableUndoSteps(), 0);
    QCOMPARE(rig.window->link_detail_view()->document()->availableUndoSteps(), 0);
  }

  void ThemeDoubleClickOpensItsStocks() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    rig.Send(WriteThemeRecord(std::vector{Theme("07", "반도체", 0.0123), Theme("12", "2차전지", -0.02)}));
    AlignedGrid* themes = rig.window->theme_grid();
    QTRY_COMPARE(themes->model().Cell(1, 2), std::string("  2차전지"));
    QCOMPARE(themes->model().Cell(2, 1), std::string("+1.23   "));

    // The bytes already received are counted, so only the new request is parsed.
    const int before = rig.market.Received().size();
    DoubleClickRow(themes, 2);
    QCOMPARE(rig.window->tab_bar()->currentIndex(), 4);
    // The double-click sends exactly one market record and switches to tab 4.
    QTRY_COMPARE(rig.market.Received().size(), before + static_cast<int>(kMarketRecordSize));
    const QByteArray request = rig.market.Received().mid(before);
    const MarketRecord sent = MarketRecord::FromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(request.constData()), kMarketRecordSize));
    QVERIFY(sent.Is(kTagThemeStocks));
    // The request asks for the stocks of the second theme, code "12".
    QCOMPARE(ThemeStocksRequestCode(sent).text, std::string("12"));

    // The answer shows on tab 4.
    rig.Send(WriteSignalRecord(kTagThemeStocks, std::vector{Stock("A1", "테마주", 0, 0, 0)}));
    // The answer fills the stock grid: column 0 of row 1.
    QTRY_COMPARE(rig.window->stock_grid()->model().Cell(0, 1), std::string("  테마주"));
  }

  void StockDoubleClickTypesTheCodeIntoTheChosenBrokerScreen() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // A simulated screen is added at index 3. Choosing it in the combo binds the link to its
    // screen window and top window.
    const SimulatedBrokerScreen kyobo = AddSimulatedBrokerScreen(rig.fakes.desktop, 3);
    QComboBox* chooser = rig.window->broker_screen_combo();
    chooser->setCurrentIndex(3);
    emit chooser->activated(3);
    QCOMPARE(rig.window->broker_link().screen_window(), kyobo.screen);
    QCOMPARE(rig.window->broker_link().top_window(), kyobo.top);

    rig.Send(WriteSignalRecord(kTagToday, std::vector<SignalRow>{}));
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 70000, 70000, 0),
                                                      Stock("A000660", "SK하이닉스", 0, 0, 0)}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    AlignedGrid* stocks = rig.window->stock_grid();
    // Column 11 holds the row's code; its presence there shows the list has arrived.
    QTRY_COMPARE(stocks->model().Cell(11, 1), std::string("A005930"));

    DoubleClickRow(stocks, 1);
    // The code is typed without its leading "A", and one show command is recorded on the top
    // window.
    QCOMPARE(QString::fromStdString(rig.fakes.desktop.Text(kyobo.code_box)), QStringLiteral("005930"));
    QCOMPARE(rig.fakes.desktop.ShowCommands(kyobo.top), std::vector<int>{3});
    QCOMPARE(rig.window->link_error_label()->text(), QString());
    // The link detail memo shows only that row's log line.
    QCOMPARE(MemoLines(rig.window->link_detail_view()),
             QStringList{QStringLiteral("  [12:00:00]  신규진입 : 삼성전자  70,000원")});

    // A screen that is not on the desktop: the message, and nothing typed.
    chooser->setCurrentIndex(8);
    // Index 8 has no screen on the fake desktop. The double-click shows the not-found message,
    // types nothing and empties the detail memo.
    emit chooser->activated(8);
    DoubleClickRow(stocks, 2);
    QCOMPARE(rig.window->link_error_label()->text(),
             QStringLiteral("키움증권 HTS 8080 주문화면을 찾을수 없습니다."));
    QCOMPARE(MemoLines(rig.window->link_detail_view()), QStringList());
    // An empty row changes nothing.
    DoubleClickRow(stocks, 10);
    QCOMPARE(rig.window->link_error_label()->text(),
             QStringLiteral("키움증권 HTS 8080 주문화면을 찾을수 없습니다."));
  }
};

}  // namespace pex

// QTEST_MAIN creates the application and runs the private slots in order.
QTEST_MAIN(pex::AlertsWindowTest)
#include "alerts_window_test.moc"
