#include "model/broker/win32_window_system.h"

#include <vector>

namespace pex {
namespace {

// SendMessageA delivers a message sent to this value to every top-level
// window; it never names one window.
constexpr WindowHandle kBroadcastHandle = 0xFFFF;

// Whether `window` names one window that a message or show command may go to.
bool NamesOneWindow(WindowHandle window) {
  return window != 0 && window != kBroadcastHandle && IsWindow(HwndFromHandle(window));
}

// Runs one of the A text calls into a buffer of `buffer_size` bytes and keeps
// the bytes it wrote (at most buffer_size - 1; the call ends them with 0).
template <typename ReadFn>
int ReadText(std::string& text, int buffer_size, ReadFn read) {
  text.clear();
  if (buffer_size < 1) return 0;
  std::vector<char> buffer(static_cast<std::size_t>(buffer_size), '\0');
  const int count = read(buffer.data(), buffer_size);
  if (count <= 0) return 0;
  const int kept = count < buffer_size ? count : buffer_size - 1;
  text.assign(buffer.data(), static_cast<std::size_t>(kept));
  return kept;
}

}  // namespace

namespace {

BOOL CALLBACK AddDescendant(HWND window, LPARAM listed) {
  reinterpret_cast<std::vector<WindowHandle>*>(listed)->push_back(HandleFromHwnd(window));
  return TRUE;
}

BOOL CALLBACK AddTopLevelAndDescendants(HWND window, LPARAM listed) {
  reinterpret_cast<std::vector<WindowHandle>*>(listed)->push_back(HandleFromHwnd(window));
  EnumChildWindows(window, AddDescendant, listed);  // children of children too
  return TRUE;
}

}  // namespace

std::vector<WindowHandle> Win32WindowSystem::ListWindows() {
  std::vector<WindowHandle> listed;
  EnumWindows(AddTopLevelAndDescendants, reinterpret_cast<LPARAM>(&listed));
  return listed;
}

WindowHandle HandleFromHwnd(HWND window) {
  const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
  return static_cast<WindowHandle>(bits);
}

HWND HwndFromHandle(WindowHandle window) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
}

int Win32WindowSystem::ReadClassName(WindowHandle window, std::string& class_name,
                                     int buffer_size) {
  return ReadText(class_name, buffer_size, [window](char* buffer, int size) {
    return GetClassNameA(HwndFromHandle(window), buffer, size);
  });
}

int Win32WindowSystem::ReadCaption(WindowHandle window, std::string& caption, int buffer_size) {
  return ReadText(caption, buffer_size, [window](char* buffer, int size) {
    // Asked for a value that names no window, Wine answers with a few bytes
    // of garbage instead of 0, and leaves no error behind.
    const HWND target = HwndFromHandle(window);
    return IsWindow(target) ? GetWindowTextA(target, buffer, size) : 0;
  });
}

WindowHandle Win32WindowSystem::StepWindow(WindowHandle window, WindowStep step) {
  // Handle 0 would stand for the desktop in some calls; for the link it is
  // "no window", and every step from it leads nowhere.
  if (window == 0) return 0;
  UINT command = 0;
  switch (step) {
    case WindowStep::kLastSibling:
      command = GW_HWNDLAST;
      break;
    case WindowStep::kNextSibling:
      command = GW_HWNDNEXT;
      break;
    case WindowStep::kPreviousSibling:
      command = GW_HWNDPREV;
      break;
    case WindowStep::kFirstChild:
      command = GW_CHILD;
      break;
  }
  return HandleFromHwnd(GetWindow(HwndFromHandle(window), command));
}

WindowHandle Win32WindowSystem::ParentOf(WindowHandle window) {
  if (window == 0) return 0;
  return HandleFromHwnd(GetParent(HwndFromHandle(window)));
}

std::intptr_t Win32WindowSystem::SendToWindow(WindowHandle window, std::uint32_t message,
                                              std::uintptr_t wparam, std::intptr_t lparam) {
  if (!NamesOneWindow(window)) return 0;
  return SendMessageA(HwndFromHandle(window), message, static_cast<WPARAM>(wparam),
                      static_cast<LPARAM>(lparam));
}

bool Win32WindowSystem::ShowWithCommand(WindowHandle window, int show_command) {
  // ShowWindow answers whether the window was visible before, not whether
  // the call reached a window; ask that first.
  if (!NamesOneWindow(window)) return false;
  ShowWindow(HwndFromHandle(window), show_command);
  return true;
}

}  // namespace pex
