#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/short_string.h"
#include "model/strategy/strategy_record.h"

namespace pex {

// Field offsets within a 312-byte entry. Bytes that no field covers are not
// read and are written as zero.
namespace strategy_row {

// Entry of a "SIG_LIST" record: the strategy's display name. The field has no
// stated capacity; a length byte can say at most 255, which still ends
// inside the entry.
inline constexpr std::size_t kListNameOffset = 52;
inline constexpr std::size_t kListNameCapacity = 255;
static_assert(kListNameOffset + kListNameCapacity + 1 <= kStrategyEntrySize);

// Row of a "KIVO_SIG" record: one stock that the strategy selects.
inline constexpr std::size_t kCodeOffset = 0;
inline constexpr std::size_t kCodeCapacity = 10;
inline constexpr std::size_t kNameOffset = 11;
inline constexpr std::size_t kNameCapacity = 40;
inline constexpr std::size_t kPriceOffset = 256;
inline constexpr std::size_t kReferencePriceOffset = 276;
inline constexpr std::size_t kTradingValueOffset = 280;
inline constexpr std::size_t kMarketCapOffset = 284;
inline constexpr std::size_t kChangeRateOffset = 288;

static_assert(kCodeOffset + kCodeCapacity + 1 == kNameOffset);
static_assert(kNameOffset + kNameCapacity + 1 <= kPriceOffset);
static_assert(kPriceOffset + 4 <= kReferencePriceOffset);
static_assert(kReferencePriceOffset + 4 == kTradingValueOffset);
static_assert(kTradingValueOffset + 4 == kMarketCapOffset);
static_assert(kMarketCapOffset + 4 == kChangeRateOffset);
static_assert(kChangeRateOffset + 8 + 16 == kStrategyEntrySize);

}  // namespace strategy_row

// One stock of a strategy result. Texts are CP949 bytes as received; the
// change rate may be NaN or infinite when the server sends such a value.
struct StrategyResultRow {
  ShortString code;                  // one leading character, then the six-digit code
  std::string name;
  std::int32_t price = 0;            // current price, won
  std::int32_t reference_price = 0;  // the price the shown change rate is computed against
  std::int32_t trading_value = 0;    // millions of won
  std::int32_t market_cap = 0;       // hundreds of millions of won (억)
  double change_rate = 0.0;          // percent, as the server computed it; orders the rows

  friend bool operator==(const StrategyResultRow&, const StrategyResultRow&) = default;
};

// Row `index` of `record` read as a result row. An index outside 0..99 gives
// a default row; the count is not consulted.
StrategyResultRow DecodeStrategyResultRow(const StrategyRecord& record, int index);

// The first Count() rows (0 to 100) of a result record; rows beyond the count
// are never read.
std::vector<StrategyResultRow> DecodeStrategyResultRows(const StrategyRecord& record);

// The display names of a strategy list, CP949 bytes, entry i at position i,
// for the first Count() entries (0 to 100). The type is not checked.
std::vector<std::string> DecodeStrategyNames(const StrategyRecord& record);

// The items of the chooser `CBoxSigList` for a strategy list: the display
// names in UTF-8, in entry order and unsorted, so that item i is entry i and
// its index is what a strategy request carries.
std::vector<std::string> StrategyChooserItems(const StrategyRecord& record);

}  // namespace pex
