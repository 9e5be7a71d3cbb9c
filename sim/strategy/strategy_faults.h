#pragma once

#include <cstdint>

#include "sim/common/fault_mode.h"
#include "model/strategy/strategy_record.h"

namespace pex::sim {

// The record-level faults of the strategy feed, applied to a good record.
// `turn` counts the records sent so far and varies the fault from record to
// record. Modes without a record-level fault return the record unchanged.
//   kBadCount     the count becomes BadCount(100, turn); entries stay as they were
//   kLongStrings  in a result, two of every three rows within the count get
//                 code and name length bytes above their capacity (a list
//                 name's length byte can hold no more than its field)
//   kBadReals     in a result, two of every three rows within the count get a
//                 change rate that is NaN or infinite
StrategyRecord ApplyStrategyFault(FaultMode mode, const StrategyRecord& record, std::uint64_t turn);

// A whole 31,216-byte record of an unknown type (see GarbageRecord).
StrategyRecord GarbageStrategyRecord(const StrategyRecord& record, std::uint64_t turn);

}  // namespace pex::sim
