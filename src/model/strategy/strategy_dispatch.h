#pragma once

#include <string>
#include <vector>

#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_result_list.h"
#include "model/grid/grid_model.h"

namespace pex {

// What one complete record of the strategy feed asked of the window.
struct StrategyDispatchResult {
  StrategyRecordType type = StrategyRecordType::kUnknown;  // kUnknown: the record was dropped
  // kList only: the new items of `CBoxSigList`, UTF-8, in entry order. The
  // window replaces the chooser's items with them and leaves none chosen.
  std::vector<std::string> chooser_items;

  bool dropped() const { return type == StrategyRecordType::kUnknown; }
};

// Handles one complete 31,216-byte record by its type alone, whenever it
// comes: a strategy list gives the chooser's new items (the current result
// stays as it is); a strategy result, asked for or not, replaces the current
// result of `results`, which orders it and shows it into `grid`; any other
// type is dropped and changes nothing.
StrategyDispatchResult DispatchStrategyRecord(const StrategyRecord& record, StrategyResultList& results,
                                              GridModel& grid);

}  // namespace pex
