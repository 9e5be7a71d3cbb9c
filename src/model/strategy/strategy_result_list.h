#pragma once

#include "model/strategy/strategy_record.h"
#include "model/grid/grid_model.h"

namespace pex {

// The strategy grid `SASigList`: a header row and 100 result rows, 10
// columns. Columns 0 to 4 show name, price, change rate, trading value and
// market capitalisation; column 9 is hidden and carries the stock code for
// the broker link. Columns 5 to 8 are not written by the result.
inline constexpr int kStrategyGridColCount = 10;
inline constexpr int kStrategyGridRowCount = 101;
inline constexpr int kStrategyCodeColumn = 9;
// Header columns 0 to 4 sort; clicks further right do nothing.
inline constexpr int kStrategySortColumnCount = 5;

inline constexpr int kDefaultStrategySortColumn = 2;     // the server's change rate
inline constexpr int kDefaultStrategySortDirection = 1;  // largest first

// Orders the first Count() rows of a result record in place by an exchange
// sort: for each position r and each later position s, the whole 312-byte
// rows are exchanged when row s's key is strictly greater than row r's
// (direction 1) or strictly smaller (direction -1). Equal keys are never
// exchanged, yet the order of equal rows is not kept (A5 C5 B7 comes out
// B7 C5 A5). Keys by column: 0 the name as CP949 bytes (so direction 1 puts
// the last name in byte order first), 1 price, 2 the server's change rate,
// 3 trading value, 4 market capitalisation. Another column or direction
// leaves the rows as they are. A NaN change rate compares neither greater
// nor smaller than anything, so its row keeps its position; infinities sort
// as the largest and smallest values.
void OrderStrategyRows(StrategyRecord& record, int column, int direction);

// Writes result rows 0 to 99 of `record` into grid rows 1 to 100. A row
// below the count gets: column 0 two blanks and the name (cut to 42 CP949
// bytes); 1 the price as "#,##0   "; 2 the change rate computed from price
// and reference price as "#,##0.00   " through SetSignedCell, signed by the
// price difference, or the empty text (own font untouched) when either
// price is 0 or less; 3 the trading value in 억 below 1,000,000 millions,
// else in 조; 4 the market capitalisation in 억 below 10,000, else in 조; 9
// the code as received. Columns 5 to 8 are not written. A row at or past the
// count has columns 0 to 6 and 9 emptied and 7 and 8 left alone. Writes that
// fall outside a smaller grid are dropped.
void ShowStrategyResult(const StrategyRecord& record, GridModel& grid);

// Writes the strategy header texts (plain titles, the sort column's with its
// marker) into header cells 0 to 4.
void WriteStrategyHeaders(GridModel& grid, int sort_column, int sort_direction);

// The strategy result list of the main window: the current result (a copy
// of the last "KIVO_SIG" record, empty until one arrives) and the strategy
// sort column and direction (2 and 1 at start-up).
class StrategyResultList {
 public:
  StrategyResultList() = default;

  const StrategyRecord& current() const { return current_; }
  int sort_column() const { return sort_column_; }
  int sort_direction() const { return sort_direction_; }

  // A complete "KIVO_SIG" record has arrived: it replaces the current result
  // whole, which is then ordered and shown into `grid`, whatever tab is active.
  void Accept(const StrategyRecord& record, GridModel& grid);

  // Orders the current result in place by the sort column and direction.
  void Order();
  // Shows the current result into `grid` (see ShowStrategyResult).
  void Show(GridModel& grid) const;

  // `SASigListFixedColClick`: a click on header cell `col`. Columns outside
  // 0..4 change nothing and return false. Otherwise a click on the sort
  // column reverses the direction and a click on another column makes it the
  // sort column with direction 1; then the header texts are rewritten, the
  // current result ordered and shown, and it returns true.
  bool FixedColClick(int col, GridModel& grid);

 private:
  StrategyRecord current_;
  int sort_column_ = kDefaultStrategySortColumn;
  int sort_direction_ = kDefaultStrategySortDirection;
};

}  // namespace pex
