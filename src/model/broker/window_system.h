#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pex {

// A window of another program, as a signed 32-bit value. The window tree's
// own calls answer 0 for "no such window"; the link's cached handles use -1
// for "none known".
using WindowHandle = std::int32_t;
inline constexpr WindowHandle kNoWindowKnown = -1;

// One step through the window tree; the values are the GetWindow commands.
enum class WindowStep : int {
  kLastSibling = 1,      // GW_HWNDLAST
  kNextSibling = 2,      // GW_HWNDNEXT
  kPreviousSibling = 3,  // GW_HWNDPREV
  kFirstChild = 5,       // GW_CHILD
};

// The window messages and the show command that the broker link sends.
inline constexpr std::uint32_t kWmSetFocus = 0x0007;
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr int kSwShowMaximized = 3;

// The window-tree and message calls that the broker link makes on other
// programs' windows, one method per call. The method names stay clear of the
// Windows headers' macros (SendMessage, GetWindowText, GetClassName), so a
// Win32 backend can include those headers.
//
// Texts are in the ANSI code page (CP949), as the ANSI calls return them.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // EnumWindows, and EnumChildWindows for each: every top-level window with
  // all its descendants, shown or hidden. A window may close before the
  // caller reads it; its handle then names no window.
  virtual std::vector<WindowHandle> ListWindows() = 0;

  // GetClassNameA: writes at most buffer_size - 1 bytes of the window's class
  // name into class_name and returns their count; 0 when `window` names no
  // window (class_name is then empty).
  virtual int ReadClassName(WindowHandle window, std::string& class_name, int buffer_size) = 0;

  // GetWindowTextA: the caption, at most buffer_size - 1 bytes; returns the
  // count, 0 for no caption or no window.
  virtual int ReadCaption(WindowHandle window, std::string& caption, int buffer_size) = 0;

  // GetWindow: the window one step away; 0 when there is none, when `window`
  // is 0 or when it names no window.
  virtual WindowHandle StepWindow(WindowHandle window, WindowStep step) = 0;

  // GetParent: 0 for a top-level window or for a handle that names no window.
  virtual WindowHandle ParentOf(WindowHandle window) = 0;

  // SendMessageA: delivered synchronously; returns the window's answer, 0 when
  // `window` names no window.
  virtual std::intptr_t SendToWindow(WindowHandle window, std::uint32_t message,
                                     std::uintptr_t wparam, std::intptr_t lparam) = 0;

  // ShowWindow: false when `window` names no window.
  virtual bool ShowWithCommand(WindowHandle window, int show_command) = 0;
};

}  // namespace pex
