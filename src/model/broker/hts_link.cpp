#include "model/broker/hts_link.h"

#include "model/broker/hts_screens.h"
#include "model/broker/stock_row_text.h"
#include "model/broker/window_search.h"

namespace pex {
namespace {

constexpr std::size_t kCodeLength = 6;
constexpr std::intptr_t kCharRepeatOnce = 1;

}  // namespace

HtsLink::HtsLink(WindowSystem& windows, const Clock& clock) : windows_(windows), clock_(clock) {}

Color HtsLink::CBoxOrdWinChange(int index) {
  if (index < 1) return kOrdWinUnlinkedColor;
  LocateHtsScreen(index);
  return hts_screen_wnd_ > 0 && hts_top_wnd_ > 0 ? kOrdWinLinkedColor : kOrdWinUnlinkedColor;
}

void HtsLink::LocateHtsScreen(int index) {
  const HtsScreen* screen = HtsScreenAt(index);
  if (screen == nullptr) return;
  hts_top_wnd_ = kNoWindowKnown;
  hts_screen_wnd_ = FindWindowByCaptionTag(windows_, screen->tag);
  if (hts_screen_wnd_ < 0) return;
  // Climb to the outermost ancestor. The time limit guards against a tree
  // that changes under the climb (a handle given to another window meanwhile).
  const DateTime started = clock_.Now();
  WindowHandle w = hts_screen_wnd_;
  while (clock_.Now() - started < kTopWindowSearchSeconds / 86400.0) {
    const WindowHandle parent = windows_.ParentOf(w);
    if (parent < 1) {
      hts_top_wnd_ = w;
      return;
    }
    w = parent;
  }
}

std::optional<std::string> HtsLink::SendCodeToHts(int index, std::string_view code,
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

StockDblClickResult HtsLink::StockRowDblClick(int index, std::string_view name_cell,
                                              std::string_view code_cell,
                                              std::span<const std::string> memo_log) {
  StockDblClickResult result;
  const std::string search_text = StockNameSearchText(name_cell);
  const std::string code = StockCodeFromCell(code_cell);
  if (IsEmptyStockCode(code)) return result;
  result.acted = true;
  if (index > 0) {
    if (auto message = SendCodeToHts(index, code, hts_screen_wnd_, hts_top_wnd_)) {
      result.lbl_error = std::move(*message);
    }
  }
  result.memo_detail = StockLogLines(memo_log, search_text);
  return result;
}

}  // namespace pex
