#pragma once

#include <windows.h>

#include "model/broker/window_system.h"

namespace pex {

// A handle value as the link keeps it, from a window handle. Window handles
// carry 32 significant bits, also in a 64-bit process (the system keeps them
// sign-extended so that 32- and 64-bit programs can hand them to each other),
// so the low 32 bits are the whole handle.
WindowHandle HandleFromHwnd(HWND window);

// The window handle of a value the link keeps: sign-extended to the pointer
// width, so that a handle taken apart by HandleFromHwnd comes back whole and
// a small value (0..65535) stays the small value that the window calls accept.
HWND HwndFromHandle(WindowHandle window);

// The broker link's window calls on the real windows of this desktop:
// EnumWindows with EnumChildWindows, GetClassNameA, GetWindowTextA,
// GetWindow, GetParent, SendMessageA and ShowWindow. Texts come back in the
// ANSI code page of this process.
class Win32WindowSystem : public WindowSystem {
 public:
  std::vector<WindowHandle> ListWindows() override;
  int ReadClassName(WindowHandle window, std::string& class_name, int buffer_size) override;
  int ReadCaption(WindowHandle window, std::string& caption, int buffer_size) override;
  WindowHandle StepWindow(WindowHandle window, WindowStep step) override;
  WindowHandle ParentOf(WindowHandle window) override;
  // Only to a window: a message to a value that names none is not sent (the
  // value 0xFFFF would otherwise reach every top-level window as a broadcast).
  std::intptr_t SendToWindow(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                             std::intptr_t lparam) override;
  bool ShowWithCommand(WindowHandle window, int show_command) override;
};

}  // namespace pex
