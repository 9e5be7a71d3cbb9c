// The strategy feed as the main window takes it: a byte stream cut into
// reads, joined into 31,216-byte records, dispatched (a list gives the
// chooser's items, a result replaces the current one, which is ordered and
// shown), with clicks on the strategy grid's header between records.
//
// Input: one byte that chooses the header clicks, one byte that chooses how
// the stream is cut into reads, then the stream itself.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/record_reader.h"
#include "core/record_reassembler.h"
#include "core/text.h"
#include "model/strategy/strategy_dispatch.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_result_list.h"
#include "model/strategy/strategy_rows.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "model/display/grid_setup.h"
#include "model/grid/grid_model.h"

namespace pex::fuzz {
namespace {

using Row = std::vector<std::uint8_t>;

std::vector<Row> Rows(const StrategyRecord& record, int count) {
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    const auto bytes = record.bytes().subspan(StrategyEntryOffset(i), kStrategyEntrySize);
    rows.emplace_back(bytes.begin(), bytes.end());
  }
  return rows;
}

// True when no row of `record` should still be exchanged with a later one:
// with direction 1 the keys never rise down the list, with -1 never fall.
// Change rates are left out when one is NaN (a NaN row stays where it is).
bool IsOrdered(const StrategyRecord& record, int column, int direction) {
  const int n = record.Count();
  std::vector<RecordReader> rows;
  for (int i = 0; i < n; ++i) {
    rows.emplace_back(record.bytes().subspan(StrategyEntryOffset(i), kStrategyEntrySize));
  }
  auto key = [&](int i) -> double {
    const RecordReader& r = rows[i];
    switch (column) {
      case 1: return r.ReadInt32(strategy_row::kPriceOffset);
      case 2: return r.ReadDouble(strategy_row::kChangeRateOffset);
      case 3: return r.ReadInt32(strategy_row::kTradingValueOffset);
      case 4: return r.ReadInt32(strategy_row::kMarketCapOffset);
      default: return 0;
    }
  };
  for (int i = 0; i < n; ++i) {
    if (column == 2 && std::isnan(key(i))) return true;
  }
  for (int i = 0; i + 1 < n; ++i) {
    int cmp = 0;
    if (column == 0) {
      cmp = CompareBytes(rows[i].ReadText(strategy_row::kNameOffset, strategy_row::kNameCapacity),
                         rows[i + 1].ReadText(strategy_row::kNameOffset, strategy_row::kNameCapacity));
    } else {
      cmp = key(i) < key(i + 1) ? -1 : key(i) > key(i + 1) ? 1 : 0;
    }
    if (direction == 1 && cmp < 0) return false;
    if (direction == -1 && cmp > 0) return false;
  }
  return true;
}

// The grid shows the current result: the code of row k in column 9 of grid
// row k + 1, empty rows past the count, all text valid UTF-8.
void CheckShown(const StrategyRecord& current, const GridModel& grid) {
  const int n = current.Count();
  for (int k = 1; k <= kStrategyEntryCapacity; ++k) {
    const std::string& code = grid.Cell(kStrategyCodeColumn, k);
    if (k <= n) {
      FUZZ_CHECK(code == Cp949ToUtf8(DecodeStrategyResultRow(current, k - 1).code.text));
    } else {
      FUZZ_CHECK(code.empty());
      FUZZ_CHECK(grid.Cell(0, k).empty());
    }
  }
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) FUZZ_CHECK(IsValidUtf8(grid.Cell(c, r)));
  }
}

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  if (size < kStreamHeaderSize) return 0;
  const StreamHeader header = ReadStreamHeader(data);
  const std::span<const std::uint8_t> stream(data + kStreamHeaderSize, size - kStreamHeaderSize);

  StrategyResultList results;
  GridModel grid;
  SetUpStrategyGrid(grid);
  RecordReassembler reassembler(kStrategyRecordSize);
  std::size_t records = 0;

  ForEachChunk(stream, header.chunking, kStrategyRecordSize, [&](std::span<const std::uint8_t> chunk) {
    std::vector<StrategyRecord> whole;
    reassembler.Feed(chunk, [&](std::span<const std::uint8_t> record) {
      FUZZ_CHECK(record.size() == kStrategyRecordSize);
      whole.push_back(StrategyRecord::FromBytes(record));
    });
    for (const StrategyRecord& record : whole) {
      const auto expected = stream.subspan(records * kStrategyRecordSize, kStrategyRecordSize);
      FUZZ_CHECK(std::equal(expected.begin(), expected.end(), record.bytes().begin()));
      const StrategyRecord before = results.current();

      const StrategyDispatchResult result = DispatchStrategyRecord(record, results, grid);
      FUZZ_CHECK(result.type == ClassifyStrategyRecord(record));
      if (result.type == StrategyRecordType::kList) {
        FUZZ_CHECK(result.chooser_items.size() == static_cast<std::size_t>(record.Count()));
        for (const std::string& item : result.chooser_items) FUZZ_CHECK(IsValidUtf8(item));
      }
      if (result.type == StrategyRecordType::kResult) {
        // The new result is the record's rows, reordered and nothing else.
        std::vector<Row> sent = Rows(record, record.Count());
        std::vector<Row> kept = Rows(results.current(), results.current().Count());
        std::sort(sent.begin(), sent.end());
        std::sort(kept.begin(), kept.end());
        FUZZ_CHECK(sent == kept);
        FUZZ_CHECK(results.current().RawCount() == record.RawCount());
      } else {
        FUZZ_CHECK(results.current() == before);
      }

      // Then perhaps a click on a header cell, -1 to 5.
      const int col = static_cast<int>((header.view + records) % 8) - 1;
      if (header.view & 0x80) {
        const bool sorts = results.FixedColClick(col, grid);
        FUZZ_CHECK(sorts == (col >= 0 && col < kStrategySortColumnCount));
      }
      FUZZ_CHECK(IsOrdered(results.current(), results.sort_column(), results.sort_direction()));
      CheckShown(results.current(), grid);
      ++records;
    }
  });
  FUZZ_CHECK(records == stream.size() / kStrategyRecordSize);
  FUZZ_CHECK(reassembler.held() == stream.size() % kStrategyRecordSize);
  return 0;
}
