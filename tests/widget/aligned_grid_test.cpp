/*
 * Checks AlignedGrid in three ways: by grabbing it to an image and inspecting pixels, by driving
 * it with QTest mouse and key events, and by listening to its DrawCell, FixedColClick,
 * CurrentRowChanged and DblClick signals. MakeGrid builds every fixture the same way, so each test
 * changes only the model properties it cares about before show(). Grab, Near, CountPixels and
 * InkBounds turn a grabbed image into colour checks and text bounding boxes, with tolerances where
 * antialiased text is involved. The last test records viewport paint regions through an event
 * filter to check that model changes repaint only the rows they touch.
 */
#include "gui/grid/aligned_grid.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace pex {
namespace {

constexpr Color kHeader = Color::FromBgr(0x966464);  // RGB(100, 100, 150)
constexpr Color kBand = Color::FromBgr(0xF3F3F3);
constexpr Color kRed = Color::Rgb(238, 0, 0);
constexpr Color kGreen = Color::Rgb(0, 255, 0);
// Column 4 gets zero width in MakeGrid; kShownCols lists the other five, which is the set every
// drawn-cell and header-click check expects.
constexpr int kHiddenCol = 4;
const std::vector<int> kShownCols = {0, 1, 2, 3, 5};

// A grid set up the way the main window sets up its lists: a header row in
// $966464 with white centred text, 16-pixel rows, vertical lines only, banded
// data rows, per-column alignment and a hidden column that still holds text.
// Columns: 0 left 100 px, 1 and 2 right 70 px, 3 centred 70 px, 4 hidden, 5 right.
std::unique_ptr<AlignedGrid> MakeGrid(int data_rows = 5) {
  auto grid = std::make_unique<AlignedGrid>();
  GridModel& m = grid->model();
  m.SetColCount(6);
  // Row 0 is the header, so data rows are numbered 1 to data_rows, and SetFixedRows(1) keeps the
  // header in place while the rows scroll.
  m.SetRowCount(data_rows + 1);
  m.SetFixedRows(1);
  m.SetDefaultRowHeight(16);
  m.SetGridFont(CellFont{"굴림", 9, kFontRegular, kBlack});
  m.SetFixedFont(CellFont{"굴림", 9, kFontRegular, kWhite});
  m.SetFixedColor(kHeader);
  m.SetSelectedCellColor(Color::FromBgr(0x80FFFF));  // never shown: DrawSelection is off
  GridLines lines;
  lines.horizontal = false;
  m.SetLines(lines);
  // Column 4's zero width is all that hides it; it still gets an alignment, a title and text, so
  // the hiding does not depend on the column being empty.
  const int widths[] = {100, 70, 70, 70, 0, 70};
  const CellAlign aligns[] = {CellAlign::kLeft,   CellAlign::kRight, CellAlign::kRight,
                              CellAlign::kCenter, CellAlign::kRight, CellAlign::kRight};
  const char* titles[] = {"종목명", "현재가", "등락율▼", "신호유형", "코드", "거래대금"};
  for (int c = 0; c < 6; ++c) {
    m.SetColWidth(c, widths[c]);
    m.SetAlign(PropertyScope::Column(c), aligns[c]);
    m.SetCell(c, 0, titles[c]);
  }
  m.SetAlign(PropertyScope::FixedRow(0), CellAlign::kCenter);
  for (int r = 1; r <= data_rows; ++r) {
    // Odd rows are white and even rows banded; the tests derive the expected colour from row
    // parity the same way, e.g. row 2 expects kBand.
    m.SetColorRow(r, r % 2 == 1 ? kWhite : kBand);
    m.SetCell(0, r, "삼성전자 & 우");
    m.SetCell(1, r, "72,300   ");
    m.SetCell(kHiddenCol, r, "005930");
    // The hidden column is painted green if it is painted at all.
    m.SetBrush(PropertyScope::Cell(kHiddenCol, r), kGreen);
  }
  // The height is 17 for the header, 16 per data row and 20 spare, e.g. 117 for five rows, so the
  // area below the last row is visible; 420 exceeds the 380 pixels of the shown columns.
  grid->resize(420, 17 + 16 * data_rows + 20);
  return grid;
}

// Converting to RGB32 makes pixel() return plain opaque QRgb values whatever format the grab
// produced.
QImage Grab(AlignedGrid& grid) { return grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Compares each channel separately; a tolerance of 0 demands an exact match, which suits flat
// fills but not antialiased text.
bool Near(QRgb pixel, Color color, int tolerance = 0) {
  return std::abs(qRed(pixel) - color.red()) <= tolerance &&
         std::abs(qGreen(pixel) - color.green()) <= tolerance &&
         std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& pred) {
  int count = 0;
  // Clipping first lets callers pass rects that reach past the image edge; QRect right() and
  // bottom() are inclusive, hence the <= loops.
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) count += pred(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

// The bounding box of the pixels in `area` that differ from `background`.
QRect InkBounds(const QImage& image, const QRect& area, Color background) {
  // A default QRect is null and uniting with a null rect yields the other rect, so the first
  // differing pixel starts the box; if nothing differs the result stays null. Tolerance 8 ignores
  // slight shading of the background.
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!Near(image.pixel(x, y), background, 8)) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// One DrawCell emission as captured by drawEventComesAfterEachDrawnCell, so the rect and state can
// be checked after the paint.
struct DrawnCell {
  int col;
  int row;
  QRect rect;
  CellDrawState state;
};

}  // namespace

class AlignedGridTest : public QObject {
  Q_OBJECT

 private slots:
  void headerRowHasHeaderColourAndCentredWhiteText();
  void dataRowsShowTheirRowColourWhateverTheirFontOrSelection();
  void cellFontColourShowsInItsCellOnly();
  void textIsInsetAndPlacedByAlignmentKeepingTrailingBlanks();
  void ampersandIsDrawnLiterally();
  void wrapModesLayOutTheText();
  void headerClickReportsTheColumnAndDataClickSelectsTheRow();
  void hiddenColumnIsNeitherDrawnNorClickable();
  void drawEventComesAfterEachDrawnCell();
  void focusFrameCanBeDrawnAroundTheCurrentRow();
  void keysMoveTheCurrentRowAndScrollItIntoSight();
  void doubleClickReportsTheRowItSelected();
  void modelChangesRepaintTheGrid();
  void changesRepaintOnlyTheirRowsAndMatchAFullRepaint();
};

void AlignedGridTest::headerRowHasHeaderColourAndCentredWhiteText() {
  auto grid = MakeGrid();
  grid->show();
  const QImage image = Grab(*grid);
  for (int col : kShownCols) {
    const QRect cell = grid->CellRect(col, 0);
    QCOMPARE(cell.height(), 16);
    // Sampling just inside the top left and at the bottom-right corner checks both edges of the
    // header fill.
    QVERIFY(Near(image.pixel(cell.left() + 1, cell.top() + 1), kHeader));
    QVERIFY(Near(image.pixel(cell.right(), cell.bottom()), kHeader));
    // White text antialiased on the dark header: light grey to white strokes, nothing dark.
    const int light = CountPixels(image, cell, [](QRgb p) {
      // Red and green within 8 of each other means a grey, and above 190 rules out the dark header
      // colour itself.
      return qRed(p) > 190 && qGreen(p) > 190 && std::abs(qRed(p) - qGreen(p)) < 8;
    });
    QVERIFY2(light > 10, qPrintable(QString("col %1: %2 light pixels").arg(col).arg(light)));
    // The header's own red channel is 100, so any pixel below 80 would be dark text or a dark line
    // inside the header cell.
    QCOMPARE(CountPixels(image, cell, [](QRgb p) { return qRed(p) < 80; }), 0);
    const QRect ink = InkBounds(image, cell, kHeader);
    // The horizontal centre of the ink must lie within 2 pixels of the cell centre.
    QVERIFY2(std::abs(ink.center().x() - cell.center().x()) <= 2,
             qPrintable(QString("col %1 text not centred").arg(col)));
  }
}

void AlignedGridTest::dataRowsShowTheirRowColourWhateverTheirFontOrSelection() {
  auto grid = MakeGrid();
  GridModel& m = grid->model();
  // Starting from the cell's current font means only its colour changes.
  CellFont red = m.FontCell(2, 2);
  red.color = kRed;
  m.SetFontCell(2, 2, red);
  m.SetCell(2, 2, "+1.23   ");
  // Row 2 is made current to show the current row still takes its band colour.
  m.SetRow(2);
  grid->show();
  const QImage image = Grab(*grid);
  for (int row = 1; row <= 5; ++row) {
    const Color expected = row % 2 == 1 ? kWhite : kBand;
    for (int col : kShownCols) {
      const QRect cell = grid->CellRect(col, row);
      QVERIFY2(Near(image.pixel(cell.left(), cell.top()), expected) &&
                   Near(image.pixel(cell.right(), cell.bottom()), expected),
               qPrintable(QString("cell %1,%2").arg(col).arg(row)));
    }
  }
  // The area below the last row shows the grid colour.
  QVERIFY(Near(image.pixel(5, grid->CellRect(0, 5).bottom() + 5), kWhite));
}

void AlignedGridTest::cellFontColourShowsInItsCellOnly() {
  auto grid = MakeGrid();
  GridModel& m = grid->model();
  CellFont red = m.FontCell(2, 1);
  red.color = kRed;
  m.SetFontCell(2, 1, red);
  m.SetCell(2, 1, "+1.23   ");
  m.SetCell(2, 2, "-0.50   ");  // same column, grid font
  grid->show();
  const QImage image = Grab(*grid);
  // The two predicates exclude each other: cell 2,1 must have red text and no dark pixels, cell
  // 2,2 the reverse.
  auto reddish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; };
  auto dark = [](QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; };
  QVERIFY(CountPixels(image, grid->CellRect(2, 1), reddish) > 10);
  // At least one pixel within 10 of kRed itself shows the font colour was used, not merely a red
  // tint.
  QVERIFY(CountPixels(image, grid->CellRect(2, 1), [](QRgb p) { return Near(p, kRed, 10); }) > 0);
  QCOMPARE(CountPixels(image, grid->CellRect(2, 1), dark), 0);
  QCOMPARE(CountPixels(image, grid->CellRect(2, 2), reddish), 0);
  QVERIFY(CountPixels(image, grid->CellRect(2, 2), dark) > 10);
}

void AlignedGridTest::textIsInsetAndPlacedByAlignmentKeepingTrailingBlanks() {
  auto grid = MakeGrid();
  GridModel& m = grid->model();
  // The same digits go into a right-, a left- and a centre-aligned column, and row 3 repeats them
  // with three trailing blanks.
  m.SetCell(1, 1, "100");
  m.SetCell(1, 3, "100   ");
  m.SetCell(0, 1, "100");
  m.SetCell(3, 1, "100");
  grid->show();
  const QImage image = Grab(*grid);
  const QFontMetrics metrics(AlignedGrid::ToQFont(m.GridFont()));
  // The width of one blank in the grid font is the unit for the trailing-blank check below.
  const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
  // A zero-width blank would let the shift check pass without any blanks being laid out.
  QVERIFY(blank >= 2);

  const QRect right_cell = grid->CellRect(1, 1);
  const QRect right_ink = InkBounds(image, right_cell, kWhite);
  // Two pixels of inset, plus at most the glyph's own side bearing.
  QVERIFY2(right_ink.right() <= right_cell.right() - 2 && right_ink.right() >= right_cell.right() - 4,
           qPrintable(QString("ink ends at %1, cell at %2").arg(right_ink.right()).arg(right_cell.right())));
  // The text is inset from the top as well.
  QVERIFY(right_ink.top() >= right_cell.top() + 2);

  const QRect blanks_ink = InkBounds(image, grid->CellRect(1, 3), kWhite);
  // Trailing blanks are laid out, not trimmed: the same digits end three blank widths further
  // left, within 1 pixel; e.g. a 3-pixel blank moves them 9 pixels.
  QVERIFY2(std::abs((right_ink.right() - blanks_ink.right()) - 3 * blank) <= 1,
           qPrintable(QString("blanks moved the text by %1, three blanks are %2")
                          .arg(right_ink.right() - blanks_ink.right()).arg(3 * blank)));

  const QRect left_cell = grid->CellRect(0, 1);
  const QRect left_ink = InkBounds(image, left_cell, kWhite);
  // The left-aligned text starts 2 pixels in, allowing 2 more for the glyph's side bearing.
  QVERIFY(left_ink.left() >= left_cell.left() + 2 && left_ink.left() <= left_cell.left() + 4);

  const QRect centre_cell = grid->CellRect(3, 1);
  const QRect centre_ink = InkBounds(image, centre_cell, kWhite);
  QVERIFY(std::abs(centre_ink.center().x() - centre_cell.center().x()) <= 2);
}

void AlignedGridTest::ampersandIsDrawnLiterally() {
  auto grid = MakeGrid();
  GridModel& m = grid->model();
  m.SetCell(0, 1, "&");
  m.SetCell(0, 3, "&&");  // a mnemonic reading would show one "&"
  m.SetCell(0, 5, "&A");  // ... and an underlined "A"
  m.SetCell(5, 5, "A");
  m.SetAlign(PropertyScope::Column(5), CellAlign::kLeft);
  grid->show();
  const QImage image = Grab(*grid);
  const QRect one = InkBounds(image, grid->CellRect(0, 1), kWhite);
  const QRect two = InkBounds(image, grid->CellRect(0, 3), kWhite);
  // Drawn literally, '&&' has roughly twice the ink width of '&', while a mnemonic reading would
  // give about the same width, so 1.5 times tells the two apart.
  QVERIFY2(two.width() > one.width() * 3 / 2,
           qPrintable(QString("'&' is %1 wide, '&&' %2").arg(one.width()).arg(two.width())));
  const QRect amp_a = InkBounds(image, grid->CellRect(0, 5), kWhite);
  const QRect a = InkBounds(image, grid->CellRect(5, 5), kWhite);
  // '&A' must exceed 'A' by at least half an '&', so the ampersand was drawn rather than consumed.
  QVERIFY(amp_a.width() > a.width() + one.width() / 2);
}

void AlignedGridTest::wrapModesLayOutTheText() {
  auto grid = MakeGrid();
  GridModel& m = grid->model();
  // A 60-pixel row leaves room for several wrapped lines, and the resize keeps that row on screen.
  m.SetRowHeight(5, 60);
  grid->resize(420, 200);
  const QString words = QStringLiteral("가나다 라마바 사아자 차카타 파하");
  // Words wider in total than the 100-pixel column, so each wrap mode has something to do.
  m.SetCell(0, 5, words.toStdString());
  const int line = QFontMetrics(AlignedGrid::ToQFont(m.GridFont())).height();
  const QRect cell = grid->CellRect(0, 5);
  grid->show();

  // Each call sets the wrap mode and text on the same cell, regrabs and measures the ink, so the
  // modes are compared on identical geometry.
  auto ink_for = [&](CellWrap wrap, const std::string& text) {
    m.SetWrap(PropertyScope::Cell(0, 5), wrap);
    m.SetCell(0, 5, text);
    return InkBounds(Grab(*grid), cell, kWhite);
  };

  const QRect none = ink_for(CellWrap::kNone, words.toStdString());
  QVERIFY(none.height() <= line);
  // Unwrapped text is cut at the cell border rather than at the inset, so its ink reaches within a
  // pixel of the edge.
  QVERIFY(none.right() >= cell.right() - 1);  // runs on to the border, where it is cut
  QVERIFY(none.right() <= cell.right());

  const QRect wrapped = ink_for(CellWrap::kWordWrap, words.toStdString());
  // More than 1.5 line heights of ink means at least a second line was laid out.
  QVERIFY2(wrapped.height() > line * 3 / 2, qPrintable(QString("height %1").arg(wrapped.height())));
  QVERIFY(wrapped.right() <= cell.right() - 2);

  const QRect elided = ink_for(CellWrap::kEllipsis, words.toStdString());
  QVERIFY(elided.height() <= line);
  QVERIFY(elided.right() <= cell.right() - 2);
  // An ellipsis keeps one line inside the inset and still fills more than half the cell.
  QVERIFY(elided.width() > cell.width() / 2);

  // A line break in the text: two lines unwrapped, one line with an ellipsis.
  QVERIFY(ink_for(CellWrap::kNone, "AB\nCD").height() > line * 3 / 2);
  QVERIFY(ink_for(CellWrap::kEllipsis, "AB\nCD").height() <= line);
  // The default wrap mode counts as none.
  QVERIFY(ink_for(CellWrap::kDefault, words.toStdString()).height() <= line);
}

void AlignedGridTest::headerClickReportsTheColumnAndDataClickSelectsTheRow() {
  auto grid = MakeGrid();
  grid->show();
  // Waiting for exposure lets the mouse events reach a viewport that is shown and laid out.
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  QSignalSpy header(grid.get(), &AlignedGrid::FixedColClick);
  QSignalSpy rows(grid.get(), &AlignedGrid::CurrentRowChanged);

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 0).center());
  QCOMPARE(header.count(), 1);
  QCOMPARE(header.at(0).at(0).toInt(), 3);
  // The current row is still the first data row.
  QCOMPARE(grid->model().Row(), 1);  // a header click selects nothing

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 4).center());
  QCOMPARE(header.count(), 1);
  QCOMPARE(grid->model().Row(), 4);
  // Only the data click emits CurrentRowChanged, once, with the new row as its first argument.
  QCOMPARE(rows.count(), 1);
  QCOMPARE(rows.at(0).at(0).toInt(), 4);

  // Other buttons do nothing.
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(1, 0).center());
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(1, 2).center());
  QCOMPARE(header.count(), 1);
  QCOMPARE(grid->model().Row(), 4);
}

void AlignedGridTest::hiddenColumnIsNeitherDrawnNorClickable() {
  auto grid = MakeGrid();
  std::set<int> drawn_cols;
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [&](QPainter*, int col, int, const QRect&, CellDrawState) { drawn_cols.insert(col); });
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  const QImage image = Grab(*grid);
  // The hidden column's cells carry a green brush, and tolerance 60 also catches blended green, so
  // any hit means the column was painted.
  QCOMPARE(CountPixels(image, image.rect(), [](QRgb p) { return Near(p, kGreen, 60); }), 0);
  // A zero-width column gives an empty rect, even in the header row.
  QVERIFY(grid->CellRect(kHiddenCol, 0).isEmpty());
  QCOMPARE(drawn_cols, std::set<int>(kShownCols.begin(), kShownCols.end()));

  // Click along the whole header, pixel by pixel: every shown column answers,
  // the hidden one never does.
  QSignalSpy header(grid.get(), &AlignedGrid::FixedColClick);
  const int width = grid->viewport()->width();
  // Every x of the viewport is clicked at y = 8, inside the 16-pixel header, so a zero-width
  // column has no pixel it could answer on.
  for (int x = 0; x < width; ++x) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(x, 8), 10);
  }
  std::set<int> clicked;
  for (const QList<QVariant>& args : header) clicked.insert(args.at(0).toInt());
  QCOMPARE(clicked, std::set<int>(kShownCols.begin(), kShownCols.end()));
  // The pixel right of column 3's line is column 5.
  const int after_three = grid->CellRect(3, 0).right() + 2;
  header.clear();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(after_three, 8), 500);
  // Exactly one click is reported there, and it is for column 5, not the hidden column 4 that sits
  // between them.
  QCOMPARE(header.count(), 1);
  QCOMPARE(header.at(0).at(0).toInt(), 5);
}

void AlignedGridTest::drawEventComesAfterEachDrawnCell() {
  auto grid = MakeGrid();
  grid->model().SetRow(3);
  std::vector<DrawnCell> drawn;
  const QColor magenta(255, 0, 255);
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [&](QPainter* painter, int col, int row, const QRect& rect, CellDrawState state) {
                     drawn.push_back({col, row, rect, state});
                     // Drawn over the cell: visible only if the grid painted the cell before.
                     painter->fillRect(QRect(rect.topLeft(), QSize(3, 3)), magenta);
                   });
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  // This discards emissions from the paint after show, so only the grab's paint is checked.
  drawn.clear();
  const QImage image = Grab(*grid);

  std::set<std::pair<int, int>> cells;
  for (const DrawnCell& d : drawn) {
    cells.insert({d.col, d.row});
    // The rect and state passed with each signal must agree with CellRect and the model: fixed
    // only for row 0, selected only for the current row 3, and focused as the widget is.
    QCOMPARE(d.rect, grid->CellRect(d.col, d.row));
    QCOMPARE(d.state.fixed, d.row == 0);
    QCOMPARE(d.state.selected, d.row == 3);
    QCOMPARE(d.state.focused, grid->Focused());
    // Magenta at (1,1) of every cell shows that the handler painted after the grid's own fill in
    // the same paint.
    QCOMPARE(image.pixelColor(d.rect.topLeft() + QPoint(1, 1)), magenta);
  }
  std::set<std::pair<int, int>> expected;
  for (int row = 0; row <= 5; ++row) {
    for (int col : kShownCols) expected.insert({col, row});
  }
  QCOMPARE(cells, expected);
  // A set would hide duplicates, so the count also checks that no cell was drawn twice.
  QCOMPARE(drawn.size(), expected.size());  // each cell once per paint
}

void AlignedGridTest::focusFrameCanBeDrawnAroundTheCurrentRow() {
  // The frame itself: every other pixel of the outline inverted, undone by a second frame.
  QImage canvas(20, 12, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    AlignedGrid::DrawFocusFrame(&painter, QRect(2, 2, 10, 6));
  }
  // The corner pixel is inverted and its neighbour is not, which shows the alternate-pixel pattern
  // along the top edge.
  QCOMPARE(canvas.pixelColor(2, 2), QColor(Qt::black));
  QCOMPARE(canvas.pixelColor(3, 2), QColor(Qt::white));
  QCOMPARE(canvas.pixelColor(11, 3), QColor(Qt::black));  // right edge
  QCOMPARE(canvas.pixelColor(5, 7), QColor(Qt::black));   // bottom edge
  QCOMPARE(canvas.pixelColor(6, 4), QColor(Qt::white));   // inside
  QCOMPARE(canvas.pixelColor(12, 2), QColor(Qt::white));  // outside
  // A 10x6 outline has 2*10 + 2*4 = 28 border pixels, and inverting every other one from the
  // corner blackens 14.
  QCOMPARE(CountPixels(canvas, canvas.rect(), [](QRgb p) { return qRed(p) == 0; }), 14);
  {
    QPainter painter(&canvas);
    AlignedGrid::DrawFocusFrame(&painter, QRect(2, 2, 10, 6));
  }
  // Drawing the same frame again inverts the same pixels back, leaving no black: the frame is its
  // own undo.
  QCOMPARE(CountPixels(canvas, canvas.rect(), [](QRgb p) { return qRed(p) == 0; }), 0);

  // In the grid, the owner frames the current row's cells while the grid has the focus.
  auto grid = MakeGrid();
  grid->model().SetRow(2);
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [](QPainter* painter, int, int, const QRect& rect, CellDrawState state) {
                     if (state.focused && state.selected) {
                       // The frame is widened 3 pixels on each side and 1 pixel up and down, so it
                       // reaches past the cell itself.
                       AlignedGrid::DrawFocusFrame(painter, rect.adjusted(-3, -1, 3, 1));
                     }
                   });
  grid->show();
  // The window must be active for setFocus to actually give the grid focus.
  QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  grid->setFocus();
  QVERIFY(grid->Focused());
  const QImage focused = Grab(*grid);
  grid->clearFocus();
  QVERIFY(!grid->Focused());
  const QImage unfocused = Grab(*grid);

  // The current row's band plus one pixel above and below, to allow for the frame's vertical
  // overhang.
  const QRect row_band = grid->CellRect(0, 2).adjusted(0, -1, 0, 1);
  int changed = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      ++changed;
      QVERIFY2(y >= row_band.top() && y <= row_band.bottom(),
               qPrintable(QString("pixel %1,%2 changed outside the current row").arg(x).arg(y)));
    }
  }
  // More than 50 changed pixels shows the frame really was drawn in the focused grab.
  QVERIFY(changed > 50);
  // Without the frame the current row looks like its neighbours: same banding colour.
  QVERIFY(Near(unfocused.pixel(grid->CellRect(1, 2).left() + 1, grid->CellRect(1, 2).top() + 1), kBand));
}

void AlignedGridTest::keysMoveTheCurrentRowAndScrollItIntoSight() {
  auto grid = MakeGrid(40);
  // 17 + 96 = 113 pixels: the header plus six 16-pixel rows.
  grid->resize(420, 17 + 16 * 6);  // six data rows in sight
  grid->show();
  QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  grid->setFocus();
  QSignalSpy rows(grid.get(), &AlignedGrid::CurrentRowChanged);
  GridModel& m = grid->model();

  QTest::keyClick(grid.get(), Qt::Key_Down);
  QCOMPARE(m.Row(), 2);
  QTest::keyClick(grid.get(), Qt::Key_Up);
  QTest::keyClick(grid.get(), Qt::Key_Up);  // stays on the first data row
  QCOMPARE(m.Row(), 1);
  // Down moves to row 2 and the first Up back to row 1; the second Up changes nothing, so only two
  // changes are signalled.
  QCOMPARE(rows.count(), 2);

  QVERIFY(grid->verticalScrollBar()->maximum() > 0);
  QTest::keyClick(grid.get(), Qt::Key_End);
  QCOMPARE(m.Row(), 40);
  const QRect last = grid->CellRect(0, 40);
  QVERIFY(!last.isEmpty());
  // End must both select row 40 and scroll until its whole rect lies inside the viewport.
  QVERIFY(grid->viewport()->rect().contains(last));
  QVERIFY(grid->TopRow() > 1);
  // Rows above the top row report an empty rect.
  QVERIFY(grid->CellRect(0, 1).isEmpty());  // scrolled out
  // The header stays on top while the rows scroll.
  const QImage image = Grab(*grid);
  QCOMPARE(grid->CellRect(0, 0).top(), 0);
  QVERIFY(Near(image.pixel(1, 1), kHeader));

  QTest::keyClick(grid.get(), Qt::Key_Home);
  QCOMPARE(m.Row(), 1);
  QCOMPARE(grid->TopRow(), 1);
  QTest::keyClick(grid.get(), Qt::Key_PageDown);
  // Page Down from row 1 moves by the six rows in sight, to row 7.
  QCOMPARE(m.Row(), 7);

  // Rows scrolled away by the bar get no draw events.
  std::set<int> drawn_rows;
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [&](QPainter*, int, int row, const QRect&, CellDrawState) { drawn_rows.insert(row); });
  grid->verticalScrollBar()->setValue(10);
  // The scroll value counts data rows from 0, so value 10 makes row 11 the top row.
  QCOMPARE(grid->TopRow(), 11);
  Grab(*grid);
  // The fixed row 0 is drawn along with the new top row; row 10 just above it and row 30 below the
  // view get no events.
  QVERIFY(drawn_rows.count(0) == 1 && drawn_rows.count(11) == 1);
  QVERIFY(drawn_rows.count(10) == 0 && drawn_rows.count(1) == 0 && drawn_rows.count(30) == 0);
}

void AlignedGridTest::doubleClickReportsTheRowItSelected() {
  auto grid = MakeGrid();
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  QSignalSpy dbl(grid.get(), &AlignedGrid::DblClick);
  // A double click selects the row it lands on and reports that same row.
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 3).center());
  QCOMPARE(dbl.count(), 1);
  QCOMPARE(dbl.at(0).at(0).toInt(), 3);
  QCOMPARE(grid->model().Row(), 3);
}

void AlignedGridTest::modelChangesRepaintTheGrid() {
  auto grid = MakeGrid();
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  QVERIFY(Near(Grab(*grid).pixel(grid->CellRect(1, 1).topLeft().x(), grid->CellRect(1, 1).top()), kWhite));
  int paints = 0;
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [&](QPainter*, int, int, const QRect&, CellDrawState) { ++paints; });
  // This flushes paints pending from show, so the counter counts only paints caused by the change.
  QCoreApplication::processEvents();
  paints = 0;
  grid->model().SetColorRow(1, Color::FromBgr(0x00FFFF));  // a flash colour
  // QTRY_VERIFY spins the event loop until a paint arrives, so no update() call is needed.
  QTRY_VERIFY(paints > 0);  // the change alone scheduled a repaint
  const QRect cell = grid->CellRect(1, 1);
  QVERIFY(Near(Grab(*grid).pixel(cell.left(), cell.top()), Color::FromBgr(0x00FFFF)));
}

// Keeps the region of every paint event the viewport gets.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* viewport) { viewport->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    // Adds up every paint event's region, so several updates after one change can be compared as a
    // single union.
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    // Returning false lets every event through, so recording does not change what the viewport
    // paints.
    return false;
  }
  QRegion painted;
};

void AlignedGridTest::changesRepaintOnlyTheirRowsAndMatchAFullRepaint() {
  auto grid = MakeGrid(8);
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  // The owner's focus frame around the current row, as the main window draws it.
  QObject::connect(grid.get(), &AlignedGrid::DrawCell,
                   [&](QPainter* painter, int, int row, const QRect& rect, CellDrawState) {
                     // The current row is read at paint time, so moving it changes which band
                     // carries the frame.
                     if (row == grid->model().Row()) {
                       AlignedGrid::DrawFocusFrame(painter, rect.adjusted(-3, -1, 3, 1));
                     }
                   });
  // One repaint with the frame handler connected makes the starting picture include the frame.
  grid->viewport()->update();
  QCoreApplication::processEvents();
  PaintRecorder recorder(grid->viewport());
  const auto band = [&](int row) {
    const QRect cell = grid->CellRect(0, row);
    // The full viewport width of a row plus one pixel above and below, matching the frame's
    // overhang; e.g. a cell spanning y 33 to 48 gives a band from 32 to 49.
    return QRect(0, cell.top() - 1, grid->viewport()->width(), cell.height() + 2);
  };
  // Each change, then the pixels of the old picture repainted in the recorded
  // region alone, against a full repaint of the new state.
  struct Case {
    const char* name;
    std::function<void(GridModel&)> change;
    QRegion expected;
  };
  const Case cases[] = {
      {"a flash tick of two rows",
       [](GridModel& m) {
         m.SetColorRow(2, Color::FromBgr(0x00FFFF));
         m.SetColorRow(7, Color::FromBgr(0xFF8080));
       },
       QRegion(band(2)) + band(7)},
      {"one cell's text", [](GridModel& m) { m.SetCell(1, 5, "99,999   "); }, QRegion(band(5))},
      {"the current row moves", [](GridModel& m) { m.SetRow(4); }, QRegion(band(1)) + band(4)},
      {"the same texts again", [](GridModel& m) { m.SetCell(1, 5, "99,999   "); }, QRegion()},
  };
  for (const Case& c : cases) {
    const QImage before = grid->viewport()->grab().toImage();
    recorder.painted = QRegion();
    c.change(grid->model());
    // Gives the queued updates 50 ms to be delivered before the region is checked.
    QTest::qWait(50);
    QCOMPARE(recorder.painted, c.expected);
    // The new state is painted over the old picture only inside the recorded region; if anything
    // outside that region changed, this image will not equal the full grab.
    QImage incremental = before;
    // (render() puts the region's top left corner at the offset given.)
    grid->viewport()->render(&incremental, recorder.painted.boundingRect().topLeft(),
                             recorder.painted);
    const QImage full = grid->viewport()->grab().toImage();
    QVERIFY2(incremental == full, c.name);
  }
}

}  // namespace pex

// QTEST_MAIN creates the application object that widget tests need, then runs every private slot
// as a test.
QTEST_MAIN(pex::AlignedGridTest)
#include "aligned_grid_test.moc"
