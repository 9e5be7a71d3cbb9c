#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/short_string.h"
#include "model/market/market_record.h"

namespace pex {

// Field offsets within a 160-byte row. Bytes that no field covers are not
// read and are written as zero.
namespace market_row {

// Signal row: one stock of today's trades, holdings, new highs, featured
// stocks or a theme's stocks.
inline constexpr std::size_t kCodeOffset = 0;
inline constexpr std::size_t kCodeCapacity = 10;
inline constexpr std::size_t kNameOffset = 11;
inline constexpr std::size_t kNameCapacity = 40;
inline constexpr std::size_t kSignalTypeOffset = 52;
inline constexpr std::size_t kSignalTypeCapacity = 11;
inline constexpr std::size_t kPriceOffset = 64;
inline constexpr std::size_t kAveragePriceOffset = 68;
inline constexpr std::size_t kEntryTimeOffset = 72;
inline constexpr std::size_t kEntryPriceOffset = 80;
inline constexpr std::size_t kPartialExitPriceOffset = 84;
inline constexpr std::size_t kTradingValueOffset = 88;
inline constexpr std::size_t kChangeRateOffset = 96;
inline constexpr std::size_t kReturnOffset = 112;

// Theme row: code and name as in the signal row, the rate at kChangeRateOffset.
// History row: name at kNameOffset and these.
inline constexpr std::size_t kSignalCodeOffset = 64;
inline constexpr std::size_t kEventPriceOffset = 68;
inline constexpr std::size_t kEventTimeOffset = 96;

inline constexpr std::size_t kExtendedSize = 10;

static_assert(kCodeOffset + kCodeCapacity + 1 == kNameOffset);
static_assert(kNameOffset + kNameCapacity + 1 == kSignalTypeOffset);
static_assert(kSignalTypeOffset + kSignalTypeCapacity + 1 == kPriceOffset);
static_assert(kTradingValueOffset + 4 <= kChangeRateOffset);
static_assert(kChangeRateOffset + kExtendedSize <= kReturnOffset);
static_assert(kReturnOffset + kExtendedSize <= kMarketRowSize);
static_assert(kEventTimeOffset + kExtendedSize <= kMarketRowSize);

}  // namespace market_row

// One stock of a signal list. Texts are CP949 bytes as received; the real
// numbers may be NaN or infinite when the server sends such values.
struct SignalRow {
  ShortString code;              // the stock's identity; characters 2-7 are the six-digit code
  std::string name;
  std::string signal_type;       // shown verbatim; a leading "*" marks it red
  std::int32_t price = 0;        // current price, won
  std::int32_t average_price = 0;  // average holding price; above 0 means held
  std::int32_t entry_time = 0;   // HHMMSS for today's trades, YYMMDD for the other lists
  std::int32_t entry_price = 0;
  std::int32_t partial_exit_price = 0;
  std::int32_t trading_value = 0;  // millions of won
  double change_rate = 0.0;      // percent
  double return_rate = 0.0;      // return of the position, percent

  bool held() const { return average_price > 0; }
  friend bool operator==(const SignalRow&, const SignalRow&) = default;
};

// One market theme. The code is valid when it lies between "00" and "99".
struct ThemeRow {
  ShortString code;
  std::string name;
  double change_rate = 0.0;  // a fraction: 0.0523 is 5.23 percent

  friend bool operator==(const ThemeRow&, const ThemeRow&) = default;
};

// One event of the signal history.
struct HistoryRow {
  std::string name;
  std::int32_t signal_code = 0;  // 1, 2, 3, 4 entries; -1 to -4 exits
  std::int32_t price = 0;
  DateTime time = 0.0;

  friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// Row `index` of `record` read as each layout. An index outside 0..59 gives a
// default row; the row count is not consulted, so the caller decides which
// rows are meaningful.
SignalRow DecodeSignalRow(const MarketRecord& record, int index);
ThemeRow DecodeThemeRow(const MarketRecord& record, int index);
HistoryRow DecodeHistoryRow(const MarketRecord& record, int index);

// The first RowCount() rows (0 to 60) of `record`; rows beyond the count are
// never read.
std::vector<SignalRow> DecodeSignalRows(const MarketRecord& record);
std::vector<ThemeRow> DecodeThemeRows(const MarketRecord& record);
std::vector<HistoryRow> DecodeHistoryRows(const MarketRecord& record);

// A signal list with its message type, which the list builder and the event
// log compare between the current and previous copy of a table.
struct SignalList {
  ShortString message_type;
  std::vector<SignalRow> rows;  // at most 60
};
SignalList DecodeSignalList(const MarketRecord& record);

}  // namespace pex
