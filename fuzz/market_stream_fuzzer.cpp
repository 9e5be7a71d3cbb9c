// The market feed as the main window takes it: a byte stream cut into reads,
// joined into 9616-byte records, dispatched into the six table pairs, and the
// steps run on a listener that rebuilds the main and theme grids, logs entries
// and exits and the history, and ticks the row flashing.
//
// Input: one byte of view settings (active tab and main-grid order), one byte
// that chooses how the stream is cut into reads, then the stream itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/record_reassembler.h"
#include "model/market/event_log.h"
#include "model/market/market_record.h"
#include "model/market/market_tables.h"
#include "model/market/signal_grid.h"
#include "model/market/theme_grid.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "model/display/flash_slots.h"
#include "model/display/grid_setup.h"
#include "model/grid/grid_model.h"

namespace pex::fuzz {
namespace {

// A small log, so that long inputs also reach the dropping of old lines.
constexpr std::size_t kLogCapacity = 50;

void CheckGridText(const GridModel& grid) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) FUZZ_CHECK(IsValidUtf8(grid.Cell(c, r)));
  }
}

// What the main window does for each step, on models instead of widgets.
class Window : public MarketDispatchListener {
 public:
  Window(const MarketTables& tables, SortSetting sort) : tables_(tables), sort_(sort) {
    SetUpMainGrid(main_grid_);
    SetUpThemeGrid(theme_grid_);
  }

  void BuildThemeGrid() override {
    pex::BuildThemeGrid(tables_.Get(MarketTable::kTheme).current, theme_grid_);
  }
  void CBoxOrdWinChange() override {}
  void LogPositionChanges(const MarketRecord& current, const MarketRecord& previous) override {
    Logged(pex::LogPositionChanges(current, previous, now_, log_));
  }
  void BuildSignalGrid(const MarketRecord& current, const MarketRecord& previous,
                       int list_kind) override {
    FUZZ_CHECK(list_kind >= 1 && list_kind <= 5);
    pex::BuildSignalGrid(current, previous, list_kind, sort_, main_grid_, slots_, now_);
  }
  void LogHistory(const MarketRecord& record) override { Logged(pex::LogHistory(record, log_)); }

  // After each record: time moves on by 0.4 s and the flash timer ticks.
  void AfterRecord() {
    now_ += 0.4 / 86400.0;
    RunFlashTick(slots_, main_grid_, now_);
    FUZZ_CHECK(main_grid_.ColCount() == kSignalGridColumns);
    FUZZ_CHECK(main_grid_.RowCount() == kSignalGridDataRows + 1);
    CheckGridText(main_grid_);
    CheckGridText(theme_grid_);
    // A double click on any theme row reads inside the record.
    for (int i = -1; i <= kMarketRowCapacity; ++i) {
      const std::string code = ThemeCodeAt(tables_.Get(MarketTable::kTheme).current, i);
      FUZZ_CHECK(code.size() <= 10);
    }
  }

 private:
  void Logged(const LoggedEvents& events) {
    const std::size_t before = lines_before_;
    lines_before_ = log_.lines().size();
    FUZZ_CHECK(log_.lines().size() <= kLogCapacity);
    FUZZ_CHECK(before + events.lines.size() - static_cast<std::size_t>(events.dropped) ==
               log_.lines().size());
    // The newest line is on top.
    if (!events.lines.empty()) FUZZ_CHECK(log_.lines().front() == events.lines.back());
    for (const std::string& line : events.lines) FUZZ_CHECK(IsValidUtf8(line));
  }

  const MarketTables& tables_;
  SortSetting sort_;
  GridModel main_grid_;
  GridModel theme_grid_;
  FlashSlots slots_;
  EventLog log_{kLogCapacity};
  std::size_t lines_before_ = 0;
  DateTime now_ = 46368.375;  // a trading morning, 09:00
};

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  if (size < kStreamHeaderSize) return 0;
  const StreamHeader header = ReadStreamHeader(data);
  const std::span<const std::uint8_t> stream(data + kStreamHeaderSize, size - kStreamHeaderSize);

  MarketTables tables;
  // Tab -1 to 5 and sort column -1 to 10 (the grid orders columns 0 to 8 only).
  Window window(tables, SortSetting{header.view % 12 - 1, (header.view & 0x80) ? -1 : 1});
  RecordReassembler reassembler(kMarketRecordSize);
  std::size_t records = 0;

  ForEachChunk(stream, header.chunking, kMarketRecordSize, [&](std::span<const std::uint8_t> chunk) {
    // Copied out first, as the window does, then handled.
    std::vector<MarketRecord> whole;
    reassembler.Feed(chunk, [&](std::span<const std::uint8_t> record) {
      FUZZ_CHECK(record.size() == kMarketRecordSize);
      whole.push_back(MarketRecord::FromBytes(record));
    });
    for (const MarketRecord& record : whole) {
      // Nothing lost, doubled or reordered: record n is stream bytes n*9616 onwards.
      const auto expected = stream.subspan(records * kMarketRecordSize, kMarketRecordSize);
      FUZZ_CHECK(std::equal(expected.begin(), expected.end(), record.bytes().begin()));
      const int active_tab = static_cast<int>((header.view / 12 + records) % 7) - 1;
      const MarketDispatchResult result = tables.Dispatch(record, active_tab, window);
      FUZZ_CHECK(result.dropped() == (ClassifyMarketRecord(record) == MarketRecordType::kUnknown));
      if (result.stored) FUZZ_CHECK(tables.Get(*result.stored).current == record);
      window.AfterRecord();
      ++records;
    }
  });
  FUZZ_CHECK(records == stream.size() / kMarketRecordSize);
  FUZZ_CHECK(reassembler.held() == stream.size() % kMarketRecordSize);
  return 0;
}
