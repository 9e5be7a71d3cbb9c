#include "model/broker/window_search.h"

#include <string>

namespace pex {

WindowHandle FindWindowByCaptionTag(WindowSystem& windows, std::string_view tag) {
  // The probe also reaches message-only windows, which no listing returns;
  // they are never shown and take no input, so none can be a broker screen.
  WindowHandle found = kNoWindowKnown;
  std::string class_name;
  std::string caption;
  for (const WindowHandle window : windows.ListWindows()) {
    // A small value names the window of that index, as the probe asks.
    const WindowHandle index = window & kLastProbedHandle;
    if (index == 0 || (found != kNoWindowKnown && index >= found)) continue;
    if (windows.ReadClassName(window, class_name, kWindowTextBufferSize) == 0) continue;  // gone
    windows.ReadCaption(window, caption, kWindowTextBufferSize);
    if (std::string_view(caption).substr(0, tag.size()) == tag) found = index;
  }
  return found;
}

WindowHandle FindWindowByCaptionTagByProbing(WindowSystem& windows, std::string_view tag) {
  std::string class_name;
  std::string caption;
  for (WindowHandle h = 0; h <= kLastProbedHandle; ++h) {
    if (windows.ReadClassName(h, class_name, kWindowTextBufferSize) == 0) continue;
    windows.ReadCaption(h, caption, kWindowTextBufferSize);
    if (std::string_view(caption).substr(0, tag.size()) == tag) return h;
  }
  return kNoWindowKnown;
}

WindowHandle WalkWindowPath(WindowSystem& windows, WindowHandle start, std::string_view path) {
  WindowHandle h = start;
  for (char letter : path) {
    switch (letter) {
      case 'C':
        h = windows.StepWindow(h, WindowStep::kFirstChild);
        break;
      case 'N':
        h = windows.StepWindow(h, WindowStep::kNextSibling);
        break;
      case 'P':
        h = windows.StepWindow(h, WindowStep::kPreviousSibling);
        break;
      case 'L':
        h = windows.StepWindow(h, WindowStep::kLastSibling);
        break;
      default:
        break;
    }
  }
  return h;
}

}  // namespace pex
