// Display options, column sorting and the strategy page of the main window.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "model/market/market_record_writer.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_record_writer.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::LoggedInWindow;

namespace {

// setCurrentIndex alone does not emit activated, which Qt reserves for user choices, so it is
// emitted here to run the window's handler.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Trading value and market cap are the same in every row, so rows differ only in code, name,
// price, reference price and rate.
StrategyResultRow Result(const char* code, const char* name, int price, int reference, double rate) {
  StrategyResultRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.price = price;
  row.reference_price = reference;
  row.trading_value = 123456;
  row.market_cap = 12345;
  row.change_rate = rate;
  return row;
}

// The strategy requests the peer received after the list request.
std::vector<std::int32_t> RequestedIndexes(testing::FakePeer& peer) {
  std::vector<std::int32_t> indexes;
  const QByteArray& all = peer.Received();
  // Skips the first kStrategyRecordSize bytes, the list request, and decodes each whole
  // kStrategyRequestSize block after it; a partial block at the end is ignored.
  for (qsizetype at = kStrategyRecordSize; at + kStrategyRequestSize <= all.size();
       at += kStrategyRequestSize) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(all.constData() + at);
    const StrategyRequest request = StrategyRequest::FromBytes(std::span(p, kStrategyRequestSize));
    indexes.push_back(request.Index());
  }
  return indexes;
}

}  // namespace

class DisplayOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before any test, so every window built below uses the substitute fonts.
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void FontSizesFoldAndLog() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    MainWindow& w = *rig.window;
    // Font choice 1 enlarges the window, row height, font and column widths, and choice 0 restores
    // the starting size.
    QCOMPARE(w.size(), QSize(965, 577));
    Choose(w.font_combo(), 1);
    QCOMPARE(w.size(), QSize(1089, 640));
    QCOMPARE(w.stock_grid()->model().RowHeight(5), 18);
    QCOMPARE(w.stock_grid()->model().GridFont().size, 10);
    QVERIFY(w.stock_grid()->model().GridFont().style & kFontBold);
    QCOMPARE(w.stock_grid()->model().ColWidth(1), 80);
    Choose(w.font_combo(), 0);
    QCOMPARE(w.size(), QSize(965, 577));
    QCOMPARE(w.stock_grid()->model().GridFont().size, 9);
    QCOMPARE(w.theme_grid()->width(), 225);

    const int grid_width = w.stock_grid()->width();
    w.theme_toggle_button()->click();
    // Folding the theme panel shrinks the window to the stock grid's width plus one pixel.
    QCOMPARE(w.width(), grid_width + 1);
    QCOMPARE(w.theme_toggle_button()->text(), QStringLiteral("⇔"));
    QCOMPARE(w.theme_toggle_button()->toolTip(), QStringLiteral("테마리스트 펼치기"));
    w.theme_toggle_button()->click();
    QCOMPARE(w.width(), 965);
    QCOMPARE(w.theme_toggle_button()->text(), QStringLiteral("∥"));
    // A font change unfolds a folded theme panel.
    w.theme_toggle_button()->click();
    Choose(w.font_combo(), 2);
    QCOMPARE(w.size(), QSize(1249, 736));
    QCOMPARE(w.theme_toggle_button()->text(), QStringLiteral("∥"));

    const int grid_height = w.stock_grid()->height();
    w.log_button()->click();
    QVERIFY(w.log_panel()->isVisible());
    // The log panel takes 146 pixels of height from the stock grid and gives them back when
    // hidden.
    QCOMPARE(w.stock_grid()->height(), grid_height - 146);
    QCOMPARE(w.log_button()->toolTip(), QStringLiteral("로그감추기"));
    w.log_button()->click();
    QCOMPARE(w.stock_grid()->height(), grid_height);

    // The window starts on top; turning the flag off must also leave it visible.
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    w.on_top_button()->click();
    QVERIFY(!(w.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w.on_top_button()->toolTip(), QStringLiteral("항상보이는 화면지정"));
    QVERIFY(w.isVisible());

    // The three help pages, then (after a separator) the alerts' entries.
    const QList<QAction*> menu = w.help_menu()->actions();
    // Eight actions: three help pages, a separator at index 3, then four alert entries identified
    // by object name.
    QCOMPARE(menu.size(), 8);
    QVERIFY(menu[3]->isSeparator());
    QStringList alert_entries;
    for (QAction* action : menu.mid(4)) alert_entries << action->objectName();
    QCOMPARE(alert_entries, QStringList({QStringLiteral("MnuMute"), QStringLiteral("MnuAlertPrefs"),
                                         QStringLiteral("MnuLogFolder"), QStringLiteral("MnuExportCsv")}));
    const QList<QAction*> help = menu.mid(0, 3);
    QCOMPARE(help[0]->text(), QStringLiteral("이용자메뉴얼 PDF 보기"));
    // Each help action hands its address to the fake URL opener, which records the addresses in
    // order.
    for (QAction* action : help) action->trigger();
    QCOMPARE(rig.fakes.urls.opened,
             QStringList({QStringLiteral("http://127.0.0.1:8080/manual/KivoPex_Manual.pdf"),
                          QStringLiteral("http://127.0.0.1:8080/manual/KivoPex_Usage.html"),
                          QStringLiteral("http://127.0.0.1:8080/manual/KakaoZunKivoLink.html")}));
  }

  void MainHeaderClickReordersAndStopsFlashing() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    std::vector<SignalRow> rows;
    // Prices arrive in the order 300, 100, 200, so row 3 holds n200 before any sorting.
    for (int price : {300, 100, 200}) {
      SignalRow row;
      row.code = ShortString::Of("A" + std::to_string(price));
      row.name = "n" + std::to_string(price);
      row.price = price;
      rows.push_back(row);
    }
    rig.Send(WriteSignalRecord(kTagToday, rows));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    AlignedGrid* grid = rig.window->stock_grid();
    // Names are shown with two leading blanks.
    QTRY_COMPARE(grid->model().Cell(0, 3), std::string("  n200"));
    // The first click on the price header sorts descending and marks the title with ▼; the second
    // click sorts ascending with ▲.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 0).center());
    QCOMPARE(grid->model().Cell(1, 0), std::string("현재가▼"));
    QCOMPARE(grid->model().Cell(0, 1), std::string("  n300"));
    QCOMPARE(grid->model().Cell(0, 3), std::string("  n100"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 0).center());
    QCOMPARE(grid->model().Cell(1, 0), std::string("현재가▲"));
    QCOMPARE(grid->model().Cell(0, 1), std::string("  n100"));
    // After the re-sort the current row is the first data row.
    QCOMPARE(grid->model().Row(), 1);
  }

  void StrategyPageListChoiceResultAndRefresh() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // The list request goes out on connection.
    QTRY_COMPARE(rig.strategy.Received().size(), static_cast<qsizetype>(kStrategyRecordSize));
    QVERIFY(StrategyRecord::FromBytes(std::span(
                reinterpret_cast<const std::uint8_t*>(rig.strategy.Received().constData()),
                kStrategyRecordSize)).Is(kTagStrategyList));

    const std::vector<std::string> names = {Utf8ToCp949("골든크로스"), Utf8ToCp949("거래량 급증"),
                                            Utf8ToCp949("신고가 돌파")};
    const StrategyRecord list = WriteStrategyList(names);
    rig.strategy.Send(std::vector<std::uint8_t>(list.bytes().begin(), list.bytes().end()));
    QComboBox* chooser = rig.window->strategy_combo();
    QTRY_COMPARE(chooser->count(), 3);
    // Loading the list selects no strategy, so nothing is requested until the user chooses one.
    QCOMPARE(chooser->currentIndex(), -1);
    QCOMPARE(chooser->itemText(1), QStringLiteral("거래량 급증"));

    rig.window->tab_bar()->setCurrentIndex(5);
    Choose(chooser, 2);
    // Choosing index 2 sends one request carrying that index.
    QTRY_COMPARE(RequestedIndexes(rig.strategy), std::vector<std::int32_t>{2});

    const StrategyRecord result = WriteStrategyResult(std::vector{
        Result("A1", "가", 9500, 10000, 1.0), Result("A2", "나", 10500, 10000, 3.0)});
    rig.strategy.Send(std::vector<std::uint8_t>(result.bytes().begin(), result.bytes().end()));
    AlignedGrid* grid = rig.window->strategy_grid();
    QTRY_COMPARE(grid->model().Cell(0, 1), std::string("  나"));
    // The rate follows from price and reference: (10500 - 10000) / 10000 gives +5.00 and 9500
    // gives -5.00, and the row with the higher rate comes first.
    QCOMPARE(grid->model().Cell(2, 1), std::string("+5.00   "));
    QCOMPARE(grid->model().Cell(2, 2), std::string("-5.00   "));
    QCOMPARE(grid->model().Cell(3, 1), std::string("1,235 억 "));
    QCOMPARE(grid->model().Cell(4, 1), std::string("1 조 "));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(0, 0).center());
    QCOMPARE(grid->model().Cell(0, 0), std::string("종목명▼"));
    QCOMPARE(grid->model().Cell(0, 1), std::string("  나"));  // names descending

    // More than 60 seconds later the next tick asks again.
    rig.fakes.clock.AdvanceSeconds(61);
    // Once the fake clock is past 60 seconds, the refresh repeats request 2 within the 3-second
    // timeout.
    QTRY_COMPARE_WITH_TIMEOUT(RequestedIndexes(rig.strategy), (std::vector<std::int32_t>{2, 2}), 3000);
    // After 16:40 it does not.
    rig.fakes.clock.Set(EncodeDateTime({2026, 12, 12, 16, 40, 0, 0}));
    // Waits through a tick that must send nothing, so the count stays at two.
    QTest::qWait(900);
    QCOMPARE(RequestedIndexes(rig.strategy).size(), std::size_t{2});
  }
};

}  // namespace pex

QTEST_MAIN(pex::DisplayOptionsTest)
#include "display_options_test.moc"
