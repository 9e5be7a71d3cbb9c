/*
 * Routes one strategy-feed record by its message type alone. A list record becomes the chooser's
 * new items, a result record goes to the result list and grid, and any other record is dropped.
 */
#include "model/strategy/strategy_dispatch.h"

#include "model/strategy/strategy_rows.h"

namespace pex {

StrategyDispatchResult DispatchStrategyRecord(const StrategyRecord& record, StrategyResultList& results,
                                              GridModel& grid) {
  StrategyDispatchResult result;
  result.type = ClassifyStrategyRecord(record);
  switch (result.type) {
    case StrategyRecordType::kList: result.chooser_items = StrategyChooserItems(record); break;
    case StrategyRecordType::kResult: results.Accept(record, grid); break;
    // For results and unknown records, chooser_items stays empty.
    case StrategyRecordType::kUnknown: break;
  }
  return result;
}

}  // namespace pex
