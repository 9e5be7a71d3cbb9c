// Saves a picture of the logged-in main window, with a list, themes and log
// lines in it, at the scale the environment asks for (QT_SCALE_FACTOR=1.5 or
// 2): the picture has the screen's device pixels. Not a test: a picture for a
// look (scripts/make-scale-screenshots.sh).
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "model/market/market_record_writer.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"

// Exits with 2 when no path is given, 1 if the rig did not log in or the picture cannot be saved,
// and 0 otherwise; arguments after the first are ignored.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: scale_snapshot FILE.png\n");
    return 2;
  }
  pex::InstallKoreanFontSubstitutes();
  pex::testing::LoggedInWindow rig;
  if (!rig.logged_in) return 1;

  // Sample rows for the list; an average of 0 fills both average_price and entry_price with 0.
  struct Stock {
    const char* code;
    const char* name;
    int price;
    double rate;
    int average;
    const char* signal;
  };
  const Stock stocks[] = {
      {"A005930", "삼성전자", 72300, 1.25, 70000, "*추가진입"},
      {"A000660", "SK하이닉스", 131500, 2.71, 128000, "진입"},
      {"A035420", "NAVER", 215000, -0.46, 0, "관심"},
      {"A051910", "LG화학", 452000, 0.89, 447500, "진입"},
      {"A006400", "삼성SDI", 398500, -1.12, 0, "관심"},
      {"A035720", "카카오", 54800, 3.40, 52900, "*추가진입"},
      {"A005380", "현대차", 187300, 0.16, 185000, "진입"},
      {"A068270", "셀트리온", 176400, -2.05, 0, "관심"},
  };
  std::vector<pex::SignalRow> rows;
  // Names and signal labels go from UTF-8 to CP949 before they are stored in a row. Every row gets
  // the same trading_value of 81234.
  for (const Stock& s : stocks) {
    pex::SignalRow row;
    row.code = pex::ShortString::Of(s.code);
    row.name = pex::Utf8ToCp949(s.name);
    row.price = s.price;
    row.change_rate = s.rate;
    row.average_price = s.average;
    row.entry_price = s.average;
    row.trading_value = 81234;
    row.signal_type = pex::Utf8ToCp949(s.signal);
    rows.push_back(row);
  }
  const struct {
    const char* code;
    const char* name;
    double rate;
  } themes[] = {{"01", "반도체", 0.0231}, {"02", "2차전지", 0.0187}, {"03", "인터넷", -0.0042},
                {"04", "자동차", 0.0066},  {"05", "바이오", -0.0119}};
  std::vector<pex::ThemeRow> theme_rows;
  // Theme rates are passed as given, e.g. 0.0231, on a different scale from the stock rates such
  // as 1.25.
  for (const auto& t : themes) {
    theme_rows.push_back({pex::ShortString::Of(t.code), pex::Utf8ToCp949(t.name), t.rate});
  }
  // Sends the themes, then today's signal rows, then an empty featured list.
  rig.Send(pex::WriteThemeRecord(theme_rows));
  rig.Send(pex::WriteSignalRecord(pex::kTagToday, rows));
  rig.Send(pex::WriteSignalRecord(pex::kTagFeatured, std::vector<pex::SignalRow>{}));
  // A fixed 600 ms wait, not a check that the data arrived, so a slower repaint would give a
  // picture without it.
  QTest::qWait(600);  // the records arrive and the grids repaint

  // grab() gives device pixels, so at QT_SCALE_FACTOR=1.5 a window 800 wide yields a picture 1200
  // wide with ratio 1.50.
  const QImage image = rig.window->grab().toImage();
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (!image.save(path)) return 1;
  std::printf("%s: window %dx%d, picture %dx%d at device pixel ratio %.2f\n",
              path.toLocal8Bit().constData(), rig.window->width(), rig.window->height(),
              image.width(), image.height(), image.devicePixelRatio());
  return 0;
}
