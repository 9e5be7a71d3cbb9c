// The market feed as the client takes it: a byte stream cut into reads,
// joined into 9616-byte records, applied to the market state (the six table
// pairs and the event log), and handed to the market list presenter, which
// rebuilds the stock grid of the tab on show and the theme grid; the row
// flashing ticks between records and the tab changes now and then.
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
#include "model/market/market_state.h"
#include "model/market/market_tables.h"
#include "model/market/signal_grid.h"
#include "model/market/theme_grid.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "model/display/flash_slots.h"
#include "model/display/market_list_presenter.h"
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

// What the main window does with each record, on grid models instead of widgets.
class Window {
 public:
  explicit Window(SortSetting sort)
      : presenter_(state_.tables(), main_grid_, theme_grid_, slots_, sort) {
    SetUpMainGrid(main_grid_);
    SetUpThemeGrid(theme_grid_);
  }

  MarketUpdate Apply(std::span<const std::uint8_t> record, int tab) {
    if (tab != tab_) {
      tab_ = tab;
      presenter_.ShowTab(tab, now_);
    }
    const MarketUpdate update = state_.Apply(record, now_);
    Logged(update.events);
    if (update.type == MarketRecordType::kThemeList) presenter_.ThemesChanged();
    if (update.stored) presenter_.TableChanged(*update.stored, tab, now_);
    return update;
  }
  const MarketTables& tables() const { return state_.tables(); }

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
      const std::string code = ThemeCodeAt(tables().Get(MarketTable::kTheme).current, i);
      FUZZ_CHECK(code.size() <= 10);
    }
  }

 private:
  void Logged(const LoggedEvents& events) {
    const EventLog& log = state_.event_log();
    const std::size_t before = lines_before_;
    lines_before_ = log.lines().size();
    FUZZ_CHECK(log.lines().size() <= kLogCapacity);
    FUZZ_CHECK(before + events.lines.size() - static_cast<std::size_t>(events.dropped) ==
               log.lines().size());
    // The newest line is on top.
    if (!events.lines.empty()) FUZZ_CHECK(log.lines().front() == events.lines.back());
    for (const std::string& line : events.lines) FUZZ_CHECK(IsValidUtf8(line));
  }

  MarketState state_{kLogCapacity};
  GridModel main_grid_;
  GridModel theme_grid_;
  FlashSlots slots_;
  MarketListPresenter presenter_;
  int tab_ = 0;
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

  // Tab -1 to 5 and sort column -1 to 10 (the grid orders columns 0 to 8 only).
  Window window(SortSetting{header.view % 12 - 1, (header.view & 0x80) ? -1 : 1});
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
      const MarketUpdate result = window.Apply(record.bytes(), active_tab);
      FUZZ_CHECK(result.dropped() == (ClassifyMarketRecord(record) == MarketRecordType::kUnknown));
      if (result.stored) FUZZ_CHECK(window.tables().Get(*result.stored).current == record);
      window.AfterRecord();
      ++records;
    }
  });
  FUZZ_CHECK(records == stream.size() / kMarketRecordSize);
  FUZZ_CHECK(reassembler.held() == stream.size() % kMarketRecordSize);
  return 0;
}
