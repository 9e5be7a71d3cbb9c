/*
 * Corrupts a copy of a good strategy record by writing directly into its bytes at fixed offsets.
 * `turn` changes both which rows are hit and which bad values are written. The count fault applies
 * to any record type. The string and real faults apply only to result records.
 */
#include "sim/strategy/strategy_faults.h"

#include "sim/common/record_faults.h"
#include "model/strategy/strategy_rows.h"

namespace pex::sim {
namespace {

// Hits two rows in three. For example, with turn 0, rows 1, 2, 4 and 5 are hit and rows 0 and 3
// are not. With turn 1, rows 0, 1, 3 and 4 are hit.
bool Touched(int row, std::uint64_t turn) { return (static_cast<std::uint64_t>(row) + turn) % 3 != 0; }

}  // namespace

StrategyRecord ApplyStrategyFault(FaultMode mode, const StrategyRecord& record, std::uint64_t turn) {
  namespace f = strategy_row;
  StrategyRecord out = record;
  const std::span<std::uint8_t> bytes = out.mutable_bytes();
  const bool result = record.Is(kTagStrategyResult);
  switch (mode) {
    case FaultMode::kBadCount: {
      PutInt32(bytes, kStrategyCountOffset, BadCount(kStrategyEntryCapacity, turn));
      break;
    }
    case FaultMode::kLongStrings:
      if (!result) break;
      for (int i = 0; i < record.Count(); ++i) {
        if (!Touched(i, turn)) continue;
        const std::size_t row = StrategyEntryOffset(i);
        // The row index is added to the turn so that rows of the same record get different bad
        // values. The name uses t + 1 so it differs from the code.
        const std::uint64_t t = turn + static_cast<std::uint64_t>(i);
        OverstateLength(bytes, row + f::kCodeOffset, f::kCodeCapacity, t);
        OverstateLength(bytes, row + f::kNameOffset, f::kNameCapacity, t + 1);
      }
      break;
    case FaultMode::kBadReals:
      if (!result) break;
      for (int i = 0; i < record.Count(); ++i) {
        if (!Touched(i, turn)) continue;
        PutDouble(bytes, StrategyEntryOffset(i) + f::kChangeRateOffset,
                  BadDouble(turn + static_cast<std::uint64_t>(i)));
      }
      break;
    default:
      break;
  }
  return out;
}

StrategyRecord GarbageStrategyRecord(const StrategyRecord& record, std::uint64_t turn) {
  // The garbage record is built from the record size, the original's message type text and the
  // turn, then wrapped back into a StrategyRecord.
  return StrategyRecord::FromBytes(GarbageRecord(kStrategyRecordSize, record.MessageType().text, turn));
}

}  // namespace pex::sim
