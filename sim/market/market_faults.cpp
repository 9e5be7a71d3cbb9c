/*
 * Spoils market records for the fault modes by copying a good record and overwriting some of its
 * bytes. The record's type decides its row layout, and the layout decides which fields a fault
 * reaches. GarbageMarketRecord instead builds a new record from the good one's type text.
 */
#include "sim/market/market_faults.h"

#include <string>

#include "sim/common/record_faults.h"
#include "model/market/market_rows.h"

namespace pex::sim {
namespace {

enum class Layout { kSignal, kTheme, kHistory, kNone };

// The five lists of signal rows share one layout. An unknown type gets kNone, and only its code,
// name and change-rate fields are spoiled.
Layout LayoutOf(const MarketRecord& record) {
  switch (ClassifyMarketRecord(record)) {
    case MarketRecordType::kToday:
    case MarketRecordType::kHoldings:
    case MarketRecordType::kNewHigh:
    case MarketRecordType::kFeatured:
    case MarketRecordType::kThemeStocks:
      return Layout::kSignal;
    case MarketRecordType::kThemeList:
      return Layout::kTheme;
    case MarketRecordType::kHistory:
      return Layout::kHistory;
    case MarketRecordType::kUnknown:
      break;
  }
  return Layout::kNone;
}

// Rows of the record that the fault touches: two of every three within the count.
bool Touched(int row, std::uint64_t turn) { return (static_cast<std::uint64_t>(row) + turn) % 3 != 0; }

}  // namespace

// Rows are walked only up to the count read from the unchanged input record.
MarketRecord ApplyMarketFault(FaultMode mode, const MarketRecord& record, std::uint64_t turn) {
  namespace f = market_row;
  MarketRecord out = record;
  const std::span<std::uint8_t> bytes = out.mutable_bytes();
  const Layout layout = LayoutOf(record);
  switch (mode) {
    case FaultMode::kBadCount: {
      // Only the count field changes; the row bytes stay intact.
      PutInt32(bytes, kMarketRowCountOffset, BadCount(kMarketRowCapacity, turn));
      break;
    }
    case FaultMode::kLongStrings:
      for (int i = 0; i < record.RowCount(); ++i) {
        if (!Touched(i, turn)) continue;
        const std::size_t row = MarketRowOffset(i);
        // Each field moves the turn on by one, so the fields of a row take different steps of
        // LongLengthByte's sequence.
        const std::uint64_t t = turn + static_cast<std::uint64_t>(i);
        // History rows carry no code field, so that offset is skipped for them.
        if (layout != Layout::kHistory) OverstateLength(bytes, row + f::kCodeOffset, f::kCodeCapacity, t);
        OverstateLength(bytes, row + f::kNameOffset, f::kNameCapacity, t + 1);
        if (layout == Layout::kSignal) {
          OverstateLength(bytes, row + f::kSignalTypeOffset, f::kSignalTypeCapacity, t + 2);
        }
      }
      break;
    case FaultMode::kBadReals:
      for (int i = 0; i < record.RowCount(); ++i) {
        if (!Touched(i, turn)) continue;
        const std::size_t row = MarketRowOffset(i);
        const std::uint64_t t = turn + static_cast<std::uint64_t>(i);
        Put(bytes, row + f::kChangeRateOffset, BadExtended(t));  // also the theme rate, the history time
        // The offset of 3 makes the two reals of a row differ. For example, t = 1 gives +infinity
        // and a NaN without the integer bit.
        if (layout == Layout::kSignal) Put(bytes, row + f::kReturnOffset, BadExtended(t + 3));
      }
      break;
    default:
      break;
  }
  return out;
}

MarketRecord GarbageMarketRecord(const MarketRecord& record, std::uint64_t turn) {
  const ShortString type = record.MessageType();
  // The good record's type text seeds the near miss.
  const std::vector<std::uint8_t> bytes = GarbageRecord(kMarketRecordSize, type.text, turn);
  return MarketRecord::FromBytes(bytes);
}

}  // namespace pex::sim
