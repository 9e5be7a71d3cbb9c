#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/broker/window_system.h"

namespace pex {

// A message as a window received it.
struct ReceivedMessage {
  std::uint32_t message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;

  friend bool operator==(const ReceivedMessage&, const ReceivedMessage&) = default;
};

// A message sent to a handle that named no window (0 after a path that led
// nowhere, or a window that was closed).
struct UndeliveredMessage {
  WindowHandle window = 0;
  ReceivedMessage message;

  friend bool operator==(const UndeliveredMessage&, const UndeliveredMessage&) = default;
};

// An in-memory desktop: top-level windows and their child trees, for tests
// and demos of the broker link. Handles are small positive integers (below
// 65536, where the link's caption search looks); a window may be given its
// handle, otherwise handles are given out upwards from 16, the next free one
// after the last given (a closed window's handle comes back only after a
// wrap-around past 65535). Sibling order is creation order unless a window
// is inserted in front.
//
// Captions and class names are given in UTF-8 and reported in CP949, as the
// ANSI window calls report them. Every window records the messages it
// receives and the show commands it is given, and keeps a text: WM_CHAR
// appends the character to it, and the first WM_CHAR after WM_SETFOCUS
// replaces the whole text, the way a code box selects its content on focus.
class SimulatedDesktop : public WindowSystem {
 public:
  static constexpr WindowHandle kFirstAutomaticHandle = 16;
  static constexpr WindowHandle kLastHandle = 0xFFFF;

  // Adds a window as the last child of `parent` (0 for a top-level window)
  // and returns its handle. `handle` 0 takes the next free handle (up to
  // 65535). A handle given may be any positive value: as on Windows, its low
  // 16 bits are its index, and the index alone (the value with the high bits
  // 0) names the window too. Throws std::invalid_argument for a parent that
  // does not exist, an index of 0 or one already in use, or an empty class
  // name; std::length_error when no handle is free.
  WindowHandle AddWindow(WindowHandle parent, std::string_view class_name,
                         std::string_view caption_utf8, WindowHandle handle = 0);
  // The same, inserted as the first child of `parent`.
  WindowHandle AddWindowInFront(WindowHandle parent, std::string_view class_name,
                                std::string_view caption_utf8, WindowHandle handle = 0);

  // Closes a window with all its descendants; their handles name no window
  // afterwards and may be given out again. Unknown handles are ignored.
  void CloseWindow(WindowHandle window);

  bool Exists(WindowHandle window) const;
  // The window's text (caption, or what was typed into it) in UTF-8; empty
  // for a handle that names no window.
  std::string Text(WindowHandle window) const;
  void SetText(WindowHandle window, std::string_view text_utf8);
  // What the window received, oldest first; empty for no window.
  std::vector<ReceivedMessage> Messages(WindowHandle window) const;
  std::vector<int> ShowCommands(WindowHandle window) const;
  // The window that got WM_SETFOCUS last; 0 before any.
  WindowHandle FocusedWindow() const { return focused_; }
  const std::vector<UndeliveredMessage>& UndeliveredMessages() const { return undelivered_; }
  // Every existing window, in increasing handle order.
  std::vector<WindowHandle> Windows() const;

  std::vector<WindowHandle> ListWindows() override;
  int ReadClassName(WindowHandle window, std::string& class_name, int buffer_size) override;
  int ReadCaption(WindowHandle window, std::string& caption, int buffer_size) override;
  WindowHandle StepWindow(WindowHandle window, WindowStep step) override;
  WindowHandle ParentOf(WindowHandle window) override;
  std::intptr_t SendToWindow(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                             std::intptr_t lparam) override;
  bool ShowWithCommand(WindowHandle window, int show_command) override;

 private:
  struct Window {
    WindowHandle parent = 0;
    std::string class_name;  // CP949
    std::string text;        // CP949
    std::vector<WindowHandle> children;
    std::vector<ReceivedMessage> messages;
    std::vector<int> show_commands;
    bool replace_on_char = false;
  };

  WindowHandle Insert(WindowHandle parent, std::string_view class_name,
                      std::string_view caption_utf8, WindowHandle handle, bool in_front);
  WindowHandle FreeHandle() const;
  // The full handle that `window` names (itself, or the window of that
  // index); 0 for none.
  WindowHandle Resolve(WindowHandle window) const;
  const std::vector<WindowHandle>& SiblingsOf(WindowHandle window) const;
  std::vector<WindowHandle>& ChildrenOf(WindowHandle parent);

  std::map<WindowHandle, Window> windows_;
  std::map<WindowHandle, WindowHandle> by_index_;  // low 16 bits -> full handle
  std::vector<WindowHandle> top_level_;
  std::vector<UndeliveredMessage> undelivered_;
  WindowHandle next_handle_ = kFirstAutomaticHandle;
  WindowHandle focused_ = 0;
};

}  // namespace pex
