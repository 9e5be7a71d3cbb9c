// Speed of the market path: reassembly and dispatch of one record, and a full
// rebuild of the main grid's 60 rows.
#include <benchmark/benchmark.h>

#include "core/record_reassembler.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"
#include "model/market/market_tables.h"
#include "model/market/signal_grid.h"
#include "model/display/grid_setup.h"

namespace pex {
namespace {

// Each field varies with the row's index: even rows get an average and entry price and odd rows
// zero, and every fourth row gets a partial exit price.
std::vector<SignalRow> SixtyRows() {
  std::vector<SignalRow> rows;
  for (int i = 0; i < 60; ++i) {
    SignalRow row;
    row.code = ShortString::Of("A" + std::to_string(100000 + i));
    row.name = "\xBB\xEF\xBC\xBA\xC0\xFC\xC0\xDA" + std::to_string(i);
    row.signal_type = "*\xBD\xC5\xB1\xD4";
    row.price = 10000 + i * 137;
    row.average_price = i % 2 == 0 ? 9000 + i : 0;
    row.entry_price = row.average_price;
    row.partial_exit_price = i % 4 == 0 ? 9500 : 0;
    row.entry_time = 93000 + i;
    row.trading_value = 1000 * i;
    // The change rate cycles over i % 11 from -5.25 to 4.75; row 3 gives -2.25.
    row.change_rate = (i % 11) - 5.25;
    row.return_rate = (i % 13) - 6.5;
    rows.push_back(row);
  }
  return rows;
}

void BM_ReassembleAndDispatchToday(benchmark::State& state) {
  const MarketRecord record = WriteSignalRecord(kTagToday, SixtyRows());
  const auto bytes = record.bytes();
  // The record's bytes are fed in pieces of the argument's size, so the reassembler sees the
  // record cut up as a stream would deliver it.
  const std::size_t piece = static_cast<std::size_t>(state.range(0));
  RecordReassembler reassembler(kMarketRecordSize);
  MarketTables tables;
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // The last piece is only the bytes left, so the subspan never runs past the record.
      reassembler.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)),
                       [&](std::span<const std::uint8_t> whole) {
                         benchmark::DoNotOptimize(
                             tables.Store(MarketRecord::FromBytes(whole)));
                       });
    }
  }
}
BENCHMARK(BM_ReassembleAndDispatchToday)->Arg(9616)->Arg(1460);

void BM_BuildSignalGrid60Rows(benchmark::State& state) {
  const std::vector<SignalRow> rows = SixtyRows();
  const MarketRecord current = WriteSignalRecord(kTagToday, rows);
  std::vector<SignalRow> changed = rows;
  // Twenty rows (0, 3, …, 57) differ by 10 in average price, so the previous record gives the
  // build changed rows to compare against.
  for (int i = 0; i < 60; i += 3) changed[i].average_price += 10;
  const MarketRecord previous = WriteSignalRecord(kTagToday, changed);
  GridModel grid;
  SetUpMainGrid(grid);
  FlashSlots slots;
  for (auto _ : state) {
    BuildSignalGrid(current, previous, 1, SortSetting{2, 1}, grid, slots, 46000.5);
    // This makes the grid's writes count as observed, so they are not optimised away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildSignalGrid60Rows);

}  // namespace
}  // namespace pex

BENCHMARK_MAIN();
