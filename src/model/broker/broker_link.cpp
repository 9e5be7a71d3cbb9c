#include "model/broker/broker_link.h"

#include "model/broker/broker_screens.h"
#include "model/broker/stock_row_text.h"
#include "model/broker/window_search.h"

namespace pex {
namespace {

constexpr std::size_t kCodeLength = 6;
constexpr std::intptr_t kCharRepeatOnce = 1;

}  // namespace

BrokerLink::BrokerLink(WindowSystem& windows, const Clock& clock) : windows_(windows), clock_(clock) {}

Color BrokerLink::SearchScreen(int index) {
  if (index < 1) return kOrdWinUnlinkedColor;
  LocateScreen(index);
  return screen_window_ > 0 && top_window_ > 0 ? kOrdWinLinkedColor : kOrdWinUnlinkedColor;
}

void BrokerLink::LocateScreen(int index) {
  const HtsScreen* screen = HtsScreenAt(index);
  if (screen == nullptr) return;
  top_window_ = kNoWindowKnown;
  screen_window_ = FindWindowByCaptionTag(windows_, screen->tag);
  if (screen_window_ < 0) return;
  // Climb to the outermost ancestor. The time limit guards against a tree
  // that changes under the climb (a handle given to another window meanwhile).
  const DateTime started = clock_.Now();
  WindowHandle w = screen_window_;
  while (clock_.Now() - started < kTopWindowSearchSeconds / 86400.0) {
    const WindowHandle parent = windows_.ParentOf(w);
    if (parent < 1) {
      top_window_ = w;
      return;
    }
    w = parent;
  }
}

std::optional<std::string> BrokerLink::SendCodeToScreen(int index, std::string_view code,
                                                  WindowHandle screen, WindowHandle top) {
  const HtsScreen* chosen = HtsScreenAt(index);
  if (chosen == nullptr) return std::nullopt;
  if (screen < 0) return std::string(chosen->not_found_message);
  // Typing a partial code into an order screen would leave a wrong code
  // there; only whole codes are sent.
  if (code.size() < kCodeLength) return std::nullopt;
  const WindowHandle target = WalkWindowPath(windows_, screen, chosen->path);
  windows_.SendToWindow(target, kWmSetFocus, 0, 0);
  for (std::size_t k = 0; k < kCodeLength; ++k) {
    windows_.SendToWindow(target, kWmChar, static_cast<unsigned char>(code[k]), kCharRepeatOnce);
  }
  windows_.ShowWithCommand(top, kSwShowMaximized);
  return std::nullopt;
}

SendStockCodeResult BrokerLink::SendStockCode(int index, std::string_view name_cell,
                                              std::string_view code_cell,
                                              std::span<const std::string> memo_log) {
  SendStockCodeResult result;
  const std::string search_text = StockNameSearchText(name_cell);
  const std::string code = StockCodeFromCell(code_cell);
  if (IsEmptyStockCode(code)) return result;
  result.acted = true;
  if (index > 0) {
    if (auto message = SendCodeToScreen(index, code, screen_window_, top_window_)) {
      result.error_text = std::move(*message);
    }
  }
  result.detail_lines = StockLogLines(memo_log, search_text);
  return result;
}

}  // namespace pex
