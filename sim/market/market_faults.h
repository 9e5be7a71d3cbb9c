#pragma once

#include <cstdint>

#include "sim/common/fault_mode.h"
#include "model/market/market_record.h"

namespace pex::sim {

// The record-level faults of the market feed, applied to a good record.
// `turn` counts the records sent so far and varies the fault from record to
// record. Modes without a record-level fault return the record unchanged.
//   kBadCount     the row count becomes BadCount(60, turn); rows stay as they were
//   kLongStrings  in two of every three rows within the count, the length
//                 bytes of the texts (code, name, signal type; theme code
//                 and name; history name) rise above their capacity
//   kBadReals     in two of every three rows within the count, the reals
//                 (change rate and return; theme rate; history time) become
//                 NaN, infinite or beyond a double's range
MarketRecord ApplyMarketFault(FaultMode mode, const MarketRecord& record, std::uint64_t turn);

// A whole 9616-byte record of an unknown type, a near miss of `record`'s
// type or no text at all (see GarbageRecord).
MarketRecord GarbageMarketRecord(const MarketRecord& record, std::uint64_t turn);

}  // namespace pex::sim
