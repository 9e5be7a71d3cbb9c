#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "model/broker/window_system.h"
#include "core/color.h"

namespace pex {

// What the window shows after a double click on a stock row.
struct SendStockCodeResult {
  // False for an empty row: `LblError` and `MemoDetail` keep their content and
  // nothing was sent.
  bool acted = false;
  // The new caption of `LblError`: empty, or the chosen screen's
  // "not found" message.
  std::string error_text;
  // The new lines of `MemoDetail`: the stock's event-log lines, in log order.
  std::vector<std::string> detail_lines;
};

// The link to a broker HTS screen: finds the screen chosen in `CBoxOrdWin`
// by its caption tag, keeps its handle and its program's top window, and
// types stock codes into it. The main window owns one and calls it from its
// handlers; `index` is always `CBoxOrdWin`'s current index (-1 for no
// selection).
class BrokerLink {
 public:
  // How long the climb from the screen to its top window may take.
  static constexpr double kTopWindowSearchSeconds = 3.0;

  BrokerLink(WindowSystem& windows, const Clock& clock);

  // The cached handles of the last search; -1 when none is known.
  WindowHandle screen_window() const { return screen_window_; }
  WindowHandle top_window() const { return top_window_; }

  // The selector's change handler, also run at start-up after the saved index
  // is restored and after each theme-list record: searches the screen of
  // `index` again (for 1..10; an index below 1 keeps the old handles) and
  // returns the arrow background of `CBoxOrdWin`: linked when both handles
  // are known, unlinked otherwise.
  Color SearchScreen(int index);

  // Recomputes both handles for screen `index` (1..10; any other index leaves
  // them as they are): the lowest window whose caption begins with the
  // screen's tag, and the outermost ancestor reached by climbing parents
  // within 3 seconds.
  void LocateScreen(int index);

  // Types the six-byte `code` (ANSI code page) into screen `index` reached
  // from `screen` by the screen's path, after a focus message, and shows
  // `top` maximised. With a negative `screen` nothing is sent and the
  // screen's "not found" message is returned for `LblError`; otherwise
  // nothing is returned. Nothing is done for an index outside 1..10, nor for
  // a code shorter than six bytes; of a longer code the first six are sent.
  std::optional<std::string> SendCodeToScreen(int index, std::string_view code, WindowHandle screen,
                                           WindowHandle top);

  // A double click on a stock row of `SAMastList` (code from hidden column
  // 11) or `SASigList` (column 9): `name_cell` is column 0 of the current row,
  // `code_cell` the hidden code column, `memo_log` the lines of `MemoLog`
  // from first to last. Sends the code to the screen found by the last search
  // (no new search) when `index` is above 0, and gathers the stock's log
  // lines for `MemoDetail`.
  SendStockCodeResult SendStockCode(int index, std::string_view name_cell,
                                       std::string_view code_cell,
                                       std::span<const std::string> memo_log);

 private:
  WindowSystem& windows_;
  const Clock& clock_;
  WindowHandle screen_window_ = kNoWindowKnown;
  WindowHandle top_window_ = kNoWindowKnown;
};

}  // namespace pex
