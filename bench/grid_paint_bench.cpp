// A full rebuild of the main grid followed by a repaint of the widget, on the
// offscreen platform: what one market record costs the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "model/market/market_record_writer.h"
#include "model/market/signal_grid.h"
#include "gui/platform/fonts.h"
#include "model/display/grid_setup.h"
#include "gui/grid/aligned_grid.h"

namespace pex {
namespace {

MarketRecord SixtyRowRecord() {
  std::vector<SignalRow> rows;
  for (int i = 0; i < 60; ++i) {
    SignalRow row;
    row.code = ShortString::Of("A" + std::to_string(200000 + i));
    row.name = "\xC7\xF6\xB4\xEB\xC2\xF7" + std::to_string(i);
    row.signal_type = "\xBD\xC5\xB1\xD4";
    row.price = 50000 + i * 300;
    row.average_price = i % 2 == 0 ? 49000 : 0;
    row.entry_price = row.average_price;
    row.entry_time = 100000 + i;
    row.trading_value = 12345 * i;
    row.change_rate = (i % 9) - 4.5;
    row.return_rate = (i % 5) - 2.0;
    rows.push_back(row);
  }
  return WriteSignalRecord(kTagToday, rows);
}

void BM_RebuildAndRepaintMainGrid(benchmark::State& state) {
  AlignedGrid grid;
  SetUpMainGrid(grid.model());
  grid.resize(740, 560);
  const MarketRecord record = SixtyRowRecord();
  FlashSlots flash;
  QPixmap target(grid.size());
  for (auto _ : state) {
    BuildSignalGrid(record, record, 1, SortSetting{2, 1}, grid.model(), flash, 46000.5);
    grid.render(&target);
  }
}
BENCHMARK(BM_RebuildAndRepaintMainGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pex

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pex::InstallKoreanFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
