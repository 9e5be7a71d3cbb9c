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
#include "model/display/flash_slots.h"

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

// The strip of the grid's view that row `row` covers, as the grid repaints it.
QRegion RowStrip(AlignedGrid& grid, int row) {
  const QRect cell = grid.CellRect(0, row);
  return QRegion(0, cell.top() - 1, grid.viewport()->width(), cell.height() + 2);
}

// A main grid filled with sixty rows, shown, as a running window has it.
struct FilledGrid {
  FilledGrid() {
    SetUpMainGrid(grid.model());
    grid.resize(740, 560);
    grid.model().SetRowCount(61);
    BuildSignalGrid(SixtyRowRecord(), SixtyRowRecord(), 1, SortSetting{2, 1}, grid.model(), flash,
                    46000.5);
  }
  AlignedGrid grid;
  FlashSlots flash;
  QPixmap target{740, 560};
};

void BM_FullRepaint(benchmark::State& state) {
  FilledGrid f;
  for (auto _ : state) f.grid.viewport()->render(&f.target);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// One flash tick of three flashing rows: their colours swap and only their
// strips are painted again.
void BM_FlashTickRepaint(benchmark::State& state) {
  FilledGrid f;
  const int rows[] = {3, 11, 17};
  QRegion dirty;
  for (int row : rows) dirty += RowStrip(f.grid, row);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    for (int row : rows) f.grid.model().SetColorRow(row, on ? kFlashLightRed : kWhite);
    f.grid.viewport()->render(&f.target, dirty.boundingRect().topLeft(), dirty);
  }
}
BENCHMARK(BM_FlashTickRepaint)->Unit(benchmark::kMicrosecond);

// One row's price changes: that row alone is painted again.
void BM_OneRowRepaint(benchmark::State& state) {
  FilledGrid f;
  const QRegion dirty = RowStrip(f.grid, 9);
  int price = 0;
  for (auto _ : state) {
    f.grid.model().SetCell(1, 9, std::to_string(50000 + (++price % 100)) + "   ");
    f.grid.viewport()->render(&f.target, dirty.boundingRect().topLeft(), dirty);
  }
}
BENCHMARK(BM_OneRowRepaint)->Unit(benchmark::kMicrosecond);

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
