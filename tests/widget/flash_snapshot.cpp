// Writes flash-1.png and flash-2.png into the folder given: the main window
// with a changed row captured on two consecutive flash ticks, once in the
// flash colour and once in its band colour. Not a test: a picture for a look.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "model/market/market_record_writer.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"
#include "gui/grid/aligned_grid.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: flash_snapshot FOLDER\n");
    return 2;
  }
  pex::InstallKoreanFontSubstitutes();
  pex::testing::LoggedInWindow rig;
  if (!rig.logged_in) return 1;

  auto stock = [](const char* code, const char* name, int price, int average) {
    pex::SignalRow row;
    row.code = pex::ShortString::Of(code);
    row.name = pex::Utf8ToCp949(name);
    row.price = price;
    row.average_price = average;
    row.entry_price = average;
    row.change_rate = 1.25;
    row.trading_value = 81234;
    row.signal_type = pex::Utf8ToCp949(average > 0 ? "*추가진입" : "관심");
    return row;
  };
  const std::vector<pex::SignalRow> before = {stock("A005930", "삼성전자", 72300, 70000),
                                              stock("A000660", "SK하이닉스", 131500, 0)};
  std::vector<pex::SignalRow> after = before;
  after[0].average_price = 71000;  // an additional entry: row 1 flashes light red
  rig.Send(pex::WriteSignalRecord(pex::kTagToday, before));
  rig.Send(pex::WriteSignalRecord(pex::kTagToday, after));
  rig.Send(pex::WriteSignalRecord(pex::kTagFeatured, std::vector<pex::SignalRow>{}));

  const pex::GridModel& grid = rig.window->stock_grid()->model();
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const pex::Color expected[] = {pex::kFlashLightRed, pex::Color::Rgb(255, 255, 255)};
  for (int shot = 0; shot < 2; ++shot) {
    if (!QTest::qWaitFor([&] { return grid.ColorRow(1) == expected[shot]; }, 3000)) return 1;
    const QString path = QStringLiteral("%1/flash-%2.png").arg(folder).arg(shot + 1);
    if (!rig.window->grab().save(path)) return 1;
    std::printf("%s\n", path.toLocal8Bit().constData());
  }
  return 0;
}
