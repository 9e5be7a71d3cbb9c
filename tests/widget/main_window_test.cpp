/*
 * Checks the logged-in main window's stock grid as market records arrive through LoggedInWindow's
 * market peer. A today list is stored when it arrives, but the grid is rebuilt only when the next
 * featured record follows it; rows are ordered by change rate, cells and pixels have their
 * colours, and rows that changed flash. Tabs switch the grid between tables and stop flashing, and
 * records cut into random fragments build the same grid as whole ones. Stock builds rows, Names
 * reads the name column, and CountPixels with Reddish and Bluish measures coloured text in a
 * grabbed picture.
 */
#include <QImage>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <random>

#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"
#include "support/logged_in_window.h"
#include "model/display/flash_slots.h"
#include "gui/platform/fonts.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::LoggedInWindow;

namespace {

// A row with the given code, name, price and rate; the average price doubles as the entry price
// and defaults to 0.
SignalRow Stock(const char* code, const char* name, int price, double rate, int average = 0) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.price = price;
  row.change_rate = rate;
  row.average_price = average;
  row.entry_price = average;
  row.trading_value = 5000;
  return row;
}

std::vector<std::string> Names(const GridModel& grid) {
  std::vector<std::string> names;
  // Starts below the header row and stops at the first empty name or at the last row.
  for (int r = 1; r < grid.RowCount() && !grid.Cell(0, r).empty(); ++r) names.push_back(grid.Cell(0, r));
  return names;
}

// QRect's right() and bottom() are inclusive, so the loops use <= to cover every pixel: a 3×2 rect
// is 6 pixels.
int CountPixels(const QImage& image, const QRect& rect, const std::function<bool(QColor)>& wanted) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) n += wanted(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

// A strong channel with the other two low; greys, white and dark text count as neither colour.
bool Reddish(QColor c) { return c.red() > 180 && c.green() < 120 && c.blue() < 120; }
bool Bluish(QColor c) { return c.blue() > 180 && c.red() < 120 && c.green() < 120; }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void TodayListReachesTheGridWithTheNextFeaturedRecord() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    const GridModel& grid = rig.window->stock_grid()->model();
    const SignalRow up = Stock("A005930", "삼성전자", 72300, 1.5, 70000);
    const SignalRow down = Stock("A000660", "SK하이닉스", 131500, -2.25);
    // The falling stock is sent first but shown second, so the order comes from the change rate,
    // not from arrival.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{down, up}));
    // Waits until the today table holds the record, proving it was read before the grid is
    // checked.
    QTRY_VERIFY(rig.window->market_feed().tables().Get(MarketTable::kToday).current.Is(kTagToday));
    QCOMPARE(grid.Cell(0, 1), std::string());  // not rebuilt before "PEXSPECI"

    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    QTRY_COMPARE(grid.Cell(0, 1), std::string("  삼성전자"));  // by change rate, largest first
    QCOMPARE(grid.Cell(0, 2), std::string("  SK하이닉스"));
    // The rate shows its sign, two decimals and trailing spaces.
    QCOMPARE(grid.Cell(2, 1), std::string("+1.50   "));

    // Pixels: header colour and white text, row bands, red and blue rates.
    AlignedGrid* view = rig.window->stock_grid();
    const QImage image = view->grab().toImage();
    const QRect header = view->CellRect(1, 0);
    QCOMPARE(image.pixelColor(header.left() + 1, header.top() + 1), QColor(100, 100, 150));
    QVERIFY(CountPixels(image, header, [](QColor c) { return c.lightness() > 230; }) > 10);
    const QRect row1 = view->CellRect(1, 1);
    const QRect row2 = view->CellRect(1, 2);
    // Rows alternate between white and light grey bands.
    QCOMPARE(image.pixelColor(row1.left() + 1, row1.top() + 1), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(row2.left() + 1, row2.top() + 1), QColor(243, 243, 243));
    // The positive rate in row 1 is drawn red with no blue, the negative one in row 2 blue.
    QVERIFY(CountPixels(image, view->CellRect(2, 1), Reddish) > 5);
    QCOMPARE(CountPixels(image, view->CellRect(2, 1), Bluish), 0);
    QVERIFY(CountPixels(image, view->CellRect(2, 2), Bluish) > 5);
    // The first today list after start-up has nothing to compare with.
    QVERIFY(!rig.window->flash_slots().IsActive(0));
    // An additional entry in the next one flashes its row on the next rebuild.
    SignalRow added = up;
    added.average_price = 71000;
    // The only change from the first list is the average price, 70000 to 71000, which flashes row
    // 1's slot 0 in light red.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{down, added}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    QTRY_VERIFY(rig.window->flash_slots().IsActive(0));
    QCOMPARE(rig.window->flash_slots().slot(0).flash_color, kFlashLightRed);
    QVERIFY(!rig.window->flash_slots().IsActive(1));
  }

  void TabsShowTheirTablesAndStopFlashing() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    const GridModel& grid = rig.window->stock_grid()->model();
    // An empty today list first, so the next one has something to compare with and its row
    // flashes.
    rig.Send(WriteSignalRecord(kTagToday, std::vector<SignalRow>{}));
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A1", "오늘종목", 1000, 1, 900)}));
    rig.Send(WriteSignalRecord(kTagHoldings, std::vector{Stock("A2", "보유종목", 2000, 2, 1900)}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector{Stock("A3", "특징종목", 3000, 3)}));
    QTRY_COMPARE(grid.Cell(0, 1), std::string("  오늘종목"));
    QVERIFY(rig.window->flash_slots().IsActive(0));

    // Tab 1 shows the holdings table; leaving the today tab also ends the flash and puts the
    // current row at 1.
    rig.window->tab_bar()->setCurrentIndex(1);
    QCOMPARE(Names(grid), std::vector<std::string>{"  보유종목"});
    QVERIFY(!rig.window->flash_slots().IsActive(0));
    QCOMPARE(grid.Row(), 1);
    rig.window->tab_bar()->setCurrentIndex(3);
    QCOMPARE(Names(grid), std::vector<std::string>{"  특징종목"});

    rig.window->tab_bar()->setCurrentIndex(5);
    QWidget* sig_page = rig.window->findChild<QWidget*>(QStringLiteral("PnlSigList"));
    QVERIFY(sig_page->isVisible());
    // Tab 5 active: records update the tables but not the hidden grid.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A9", "새종목", 10, 0)}));
    rig.Send(WriteSignalRecord(kTagFeatured, std::vector<SignalRow>{}));
    // Waits for the featured table to empty, which shows both records were read, before checking
    // that the grid kept its old rows.
    QTRY_VERIFY(rig.window->market_feed().tables().Get(MarketTable::kFeatured).current.RowCount() == 0);
    QCOMPARE(Names(grid), std::vector<std::string>{"  특징종목"});
    rig.window->tab_bar()->setCurrentIndex(0);
    QVERIFY(!sig_page->isVisible());
    // Back on tab 0 the grid is rebuilt from the stored today table, and its new row does not
    // flash.
    QCOMPARE(Names(grid), std::vector<std::string>{"  새종목"});
    QVERIFY(!rig.window->flash_slots().IsActive(0));
  }

  void HeaderClicksAreReportedOnlyForTheHeaderRow() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    AlignedGrid* view = rig.window->stock_grid();
    QSignalSpy clicks(view, &AlignedGrid::FixedColClick);
    // A click on header cell (3, 0) reports column 3; a click on cell (3, 2) reports nothing and
    // moves the current row to 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 0).center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(3, 2).center());
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(view->model().Row(), 2);
  }

  void RecordsInRandomFragmentsBuildTheSameGrid() {
    std::vector<SignalRow> rows;
    // Forty rows with rates from -3.5 to 2.5, and an average of 900 on every third row.
    for (int i = 0; i < 40; ++i) {
      rows.push_back(Stock(("A" + std::to_string(100000 + i)).c_str(), "종목", 1000 + i * 37,
                           (i % 7) - 3.5, i % 3 == 0 ? 900 : 0));
    }
    std::vector<std::uint8_t> stream;
    // All 40 rows for today, then today without the first five, then a featured record of three
    // rows that triggers the rebuild from the second list.
    for (const MarketRecord& r : {WriteSignalRecord(kTagToday, rows),
                                  WriteSignalRecord(kTagToday, std::span(rows).subspan(5)),
                                  WriteSignalRecord(kTagFeatured, std::span(rows).first(3))}) {
      stream.insert(stream.end(), r.bytes().begin(), r.bytes().end());
    }
    // An unknown record between the good ones is dropped.
    std::vector<std::uint8_t> junk(kMarketRecordSize, 0x41);
    // One block of the record size, made of a single repeated byte, goes after the first record;
    // the records behind it must still be read in step.
    stream.insert(stream.begin() + kMarketRecordSize, junk.begin(), junk.end());

    LoggedInWindow whole;
    LoggedInWindow pieces;
    QVERIFY(whole.logged_in && pieces.logged_in);
    // One window gets the stream in a single send, the other in pieces of 1 to 3000 bytes with
    // occasional 1 ms pauses, so its reader sees partial records.
    whole.market.Send(stream);
    std::mt19937 random(7);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 3000, stream.size() - at);
      pieces.market.Send(std::vector<std::uint8_t>(stream.begin() + at, stream.begin() + at + n));
      at += n;
      if (random() % 4 == 0) QTest::qWait(1);
    }
    const GridModel& a = whole.window->stock_grid()->model();
    const GridModel& b = pieces.window->stock_grid()->model();
    // 35 is the second today list: 40 rows less the first five.
    QTRY_COMPARE(Names(a).size(), std::size_t{35});
    QTRY_COMPARE(Names(b).size(), std::size_t{35});
    // Every cell, the header row included, must match between the two windows.
    for (int r = 0; r < a.RowCount(); ++r) {
      for (int c = 0; c < a.ColCount(); ++c) QCOMPARE(b.Cell(c, r), a.Cell(c, r));
    }
  }

  void RefusedMarketFeedShowsTheErrorOnce() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    // Dropping the market connection must show one error and must not end the process.
    rig.market.Disconnect();
    QTRY_COMPARE(rig.fakes.prompter.errors.size(), 1);
    // A pause long enough for a repeated error to show up, had there been one.
    QTest::qWait(100);
    QCOMPARE(rig.fakes.prompter.errors.size(), 1);
    QCOMPARE(rig.fakes.terminations, 0);
  }
};

}  // namespace pex

// QTEST_MAIN makes the application object and runs each private slot as a test case.
QTEST_MAIN(pex::MainWindowTest)
#include "main_window_test.moc"
