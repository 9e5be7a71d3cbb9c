// Renders a sample aligned grid, set up like the main window's stock list, to
// a PNG file: aligned_grid_snapshot OUT.png. Used to look at the grid by eye
// (docs/aligned-grid.png); not a test.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "gui/grid/aligned_grid.h"

namespace {

using pex::AlignedGrid;
using pex::CellAlign;
using pex::CellDrawState;
using pex::CellFont;
using pex::Color;
using pex::GridModel;
using pex::PropertyScope;

// Holds one sample row as ready-formatted text. The two doubles are used only to choose the colour
// and the "+" of the rate and return cells.
struct Stock {
  const char* name;
  const char* price;
  double rate;
  const char* rate_text;
  const char* average;
  const char* entry;
  const char* exit;
  const char* time;
  double ret;
  const char* ret_text;
  const char* value;
  const char* signal;
};

// Gives the cell the grid font's name, size and style with a colour by sign: red above zero, blue
// below, grey at zero. Only positives get a "+", so 1.83 with "1.83   " becomes "+1.83   " in red,
// and -0.38 stays "-0.38   " in blue.
void SetSigned(GridModel& m, int col, int row, double value, const char* text) {
  CellFont font = m.FontCell(col, row);
  font.name = m.GridFont().name;
  font.size = m.GridFont().size;
  font.style = m.GridFont().style;
  font.color = value > 0 ? Color::Rgb(238, 0, 0)
                         : value < 0 ? Color::Rgb(0, 0, 255) : Color::Rgb(106, 106, 106);
  m.SetFontCell(col, row, font);
  m.SetCell(col, row, (value > 0 ? std::string("+") : std::string()) + text);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: aligned_grid_snapshot OUT.png\n");
    return 2;
  }
  AlignedGrid grid;
  GridModel& m = grid.model();
  m.SetColCount(12);
  // 13 rows: the header, ten samples and two blank rows left below them.
  m.SetRowCount(13);
  m.SetDefaultRowHeight(16);
  m.SetGridFont(CellFont{"굴림", 9, pex::kFontRegular, pex::kBlack});
  m.SetFixedFont(CellFont{"굴림", 9, pex::kFontRegular, pex::kWhite});
  m.SetFixedColor(Color::FromBgr(0x966464));
  pex::GridLines lines;
  // Only the horizontal lines are switched off; the other line settings keep their defaults.
  lines.horizontal = false;
  m.SetLines(lines);
  m.SetAlign(PropertyScope::FixedRow(0), CellAlign::kCenter);
  const char* titles[] = {"종목명",   "현재가", "등락율▼", "보유평단", "진입가격", "부분청산가",
                          "진입일시", "수익율", "거래대금", "신호유형", "",         ""};
  for (int c = 0; c < 12; ++c) {
    m.SetCell(c, 0, titles[c]);
    // Column 0 is 100 wide and columns 1 to 9 are 70. Columns 10 and 11 get width 0 and so are
    // hidden, including the code column.
    m.SetColWidth(c, c == 0 ? 100 : c <= 9 ? 70 : 0);
    m.SetAlign(PropertyScope::Column(c),
               c == 0 ? CellAlign::kLeft : c == 9 ? CellAlign::kCenter : CellAlign::kRight);
  }
  const Stock stocks[] = {
      {"삼성전자", "72,300   ", 1.83, "1.83   ", "70,100   ", "70,100   ", "", "09:12   ", 3.14, "3.14   ", "1,523 억 ", "*진입"},
      {"SK하이닉스", "131,500   ", -0.38, "-0.38   ", "", "129,000   ", "", "09:30   ", 1.94, "1.94   ", "982 억 ", "보유"},
      {"LG에너지솔루션", "412,000   ", 0.0, "0.00   ", "", "", "", "", 0.0, "", "455 억 ", ""},
      {"현대차", "198,700   ", 2.58, "2.58   ", "195,000   ", "193,500   ", "199,000   ", "10:02   ", 2.69, "2.69   ", "671 억 ", "*부분청산"},
      {"카카오", "47,850   ", -1.44, "-1.44   ", "", "", "", "", 0.0, "", "388 억 ", "관심"},
      {"NAVER", "201,500   ", 0.75, "0.75   ", "", "", "", "", 0.0, "", "402 억 ", "신고가"},
      {"셀트리온", "176,900   ", -2.05, "-2.05   ", "180,200   ", "180,200   ", "", "11:45   ", -1.83, "-1.83   ", "297 억 ", "보유"},
      {"기아", "86,400   ", 1.17, "1.17   ", "", "85,100   ", "", "13:05   ", 1.53, "1.53   ", "512 억 ", "*진입"},
      {"POSCO홀딩스", "402,500   ", 0.0, "0.00   ", "", "", "", "", 0.0, "", "233 억 ", ""},
      {"삼성SDI & 우", "388,000   ", 3.47, "3.47   ", "", "", "", "", 0.0, "", "351 억 ", "관심"},
  };
  // Every body row is striped, including the two blank ones: odd rows white, even rows light grey.
  for (int r = 1; r < m.RowCount(); ++r) m.SetColorRow(r, r % 2 == 1 ? pex::kWhite : Color::FromBgr(0xF3F3F3));
  int row = 1;
  for (const Stock& s : stocks) {
    m.SetCell(0, row, s.name);
    m.SetCell(1, row, s.price);
    SetSigned(m, 2, row, s.rate, s.rate_text);
    m.SetCell(3, row, s.average);
    m.SetCell(4, row, s.entry);
    m.SetCell(5, row, s.exit);
    m.SetCell(6, row, s.time);
    // An empty return text leaves column 7 blank, with no sign and no colour.
    if (*s.ret_text) SetSigned(m, 7, row, s.ret, s.ret_text);
    m.SetCell(8, row, s.value);
    CellFont signal = m.FontCell(9, row);
    // Signals starting with '*' are drawn in red, all others in black.
    signal.color = s.signal[0] == '*' ? Color::Rgb(238, 0, 0) : pex::kBlack;
    m.SetFontCell(9, row, signal);
    m.SetCell(9, row, s.signal);
    m.SetCell(11, row, "005930");  // hidden code column
    ++row;
  }
  // Row 4 becomes the current row, where the focus frame below is drawn.
  m.SetRow(4);
  // The main window's focus frame around the current row's cells.
  QObject::connect(&grid, &AlignedGrid::DrawCell,
                   [](QPainter* painter, int, int, const QRect& rect, CellDrawState state) {
                     // The frame is drawn only on a focused, selected cell, widened 3 px to each
                     // side and 1 px up and down.
                     if (state.focused && state.selected) {
                       AlignedGrid::DrawFocusFrame(painter, rect.adjusted(-3, -1, 3, 1));
                     }
                   });
  // The grid is sized to its hint, shown and focused, and events are processed so layout and focus
  // apply before the grab.
  grid.resize(grid.sizeHint());
  grid.show();
  grid.activateWindow();
  grid.setFocus();
  app.processEvents();
  const QImage image = grid.grab().toImage();
  // A failed save prints the path and returns 1; a usage error returns 2.
  if (!image.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
