#include "model/broker/simulated_desktop.h"

#include <algorithm>
#include <stdexcept>

#include "core/cp949.h"

namespace pex {

WindowHandle SimulatedDesktop::AddWindow(WindowHandle parent, std::string_view class_name,
                                         std::string_view caption_utf8, WindowHandle handle) {
  return Insert(parent, class_name, caption_utf8, handle, /*in_front=*/false);
}

WindowHandle SimulatedDesktop::AddWindowInFront(WindowHandle parent, std::string_view class_name,
                                                std::string_view caption_utf8,
                                                WindowHandle handle) {
  return Insert(parent, class_name, caption_utf8, handle, /*in_front=*/true);
}

WindowHandle SimulatedDesktop::Insert(WindowHandle parent, std::string_view class_name,
                                      std::string_view caption_utf8, WindowHandle handle,
                                      bool in_front) {
  if (parent != 0 && !Exists(parent)) throw std::invalid_argument("parent window does not exist");
  parent = Resolve(parent);
  if (class_name.empty()) throw std::invalid_argument("a window needs a class name");
  if (handle == 0) {
    handle = FreeHandle();
    // Move on, so that a closed window's handle is not given out again at once.
    next_handle_ = handle < kLastHandle ? handle + 1 : kFirstAutomaticHandle;
  } else if (handle < 1 || (handle & kLastHandle) == 0) {
    throw std::invalid_argument("window handle not positive or its low 16 bits 0");
  } else if (by_index_.contains(handle & kLastHandle)) {
    throw std::invalid_argument("window handle (or its low 16 bits) already in use");
  }
  Window window;
  window.parent = parent;
  window.class_name = Utf8ToCp949(class_name);
  window.text = Utf8ToCp949(caption_utf8);
  windows_.emplace(handle, std::move(window));
  by_index_.emplace(handle & kLastHandle, handle);
  std::vector<WindowHandle>& siblings = ChildrenOf(parent);
  siblings.insert(in_front ? siblings.begin() : siblings.end(), handle);
  return handle;
}

WindowHandle SimulatedDesktop::FreeHandle() const {
  for (WindowHandle h = next_handle_; h <= kLastHandle; ++h) {
    if (!Exists(h)) return h;
  }
  for (WindowHandle h = kFirstAutomaticHandle; h < next_handle_; ++h) {
    if (!Exists(h)) return h;
  }
  throw std::length_error("no free window handle");
}

WindowHandle SimulatedDesktop::Resolve(WindowHandle window) const {
  if (windows_.contains(window)) return window;
  if (window <= 0 || window > kLastHandle) return 0;
  const auto it = by_index_.find(window);
  return it == by_index_.end() ? 0 : it->second;
}

void SimulatedDesktop::CloseWindow(WindowHandle window) {
  window = Resolve(window);
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end()) return;
  // Children first; copy the list, since closing a child edits it.
  const std::vector<WindowHandle> children = it->second.children;
  for (WindowHandle child : children) CloseWindow(child);
  std::vector<WindowHandle>& siblings = ChildrenOf(windows_.at(window).parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  windows_.erase(window);
  by_index_.erase(window & kLastHandle);
  if (focused_ == window) focused_ = 0;
}

bool SimulatedDesktop::Exists(WindowHandle window) const { return Resolve(window) != 0; }

std::string SimulatedDesktop::Text(WindowHandle window) const {
  auto it = windows_.find(Resolve(window));
  return it == windows_.end() ? std::string() : Cp949ToUtf8(it->second.text);
}

void SimulatedDesktop::SetText(WindowHandle window, std::string_view text_utf8) {
  auto it = windows_.find(Resolve(window));
  if (it != windows_.end()) it->second.text = Utf8ToCp949(text_utf8);
}

std::vector<ReceivedMessage> SimulatedDesktop::Messages(WindowHandle window) const {
  auto it = windows_.find(Resolve(window));
  return it == windows_.end() ? std::vector<ReceivedMessage>() : it->second.messages;
}

std::vector<int> SimulatedDesktop::ShowCommands(WindowHandle window) const {
  auto it = windows_.find(Resolve(window));
  return it == windows_.end() ? std::vector<int>() : it->second.show_commands;
}

std::vector<WindowHandle> SimulatedDesktop::ListWindows() {
  std::vector<WindowHandle> listed;
  listed.reserve(windows_.size());
  // Each top-level window, then its descendants depth first.
  const auto add = [&](auto& self, WindowHandle window) -> void {
    listed.push_back(window);
    for (WindowHandle child : windows_.at(window).children) self(self, child);
  };
  for (WindowHandle top : top_level_) add(add, top);
  return listed;
}

std::vector<WindowHandle> SimulatedDesktop::Windows() const {
  std::vector<WindowHandle> handles;
  handles.reserve(windows_.size());
  for (const auto& [handle, window] : windows_) handles.push_back(handle);
  return handles;
}

int SimulatedDesktop::ReadClassName(WindowHandle window, std::string& class_name, int buffer_size) {
  class_name.clear();
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end() || buffer_size < 1) return 0;
  class_name = it->second.class_name.substr(0, static_cast<std::size_t>(buffer_size - 1));
  return static_cast<int>(class_name.size());
}

int SimulatedDesktop::ReadCaption(WindowHandle window, std::string& caption, int buffer_size) {
  caption.clear();
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end() || buffer_size < 1) return 0;
  caption = it->second.text.substr(0, static_cast<std::size_t>(buffer_size - 1));
  return static_cast<int>(caption.size());
}

WindowHandle SimulatedDesktop::StepWindow(WindowHandle window, WindowStep step) {
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end()) return 0;
  if (step == WindowStep::kFirstChild) {
    const std::vector<WindowHandle>& children = it->second.children;
    return children.empty() ? 0 : children.front();
  }
  const std::vector<WindowHandle>& siblings = SiblingsOf(it->first);
  const auto at = std::find(siblings.begin(), siblings.end(), it->first);
  switch (step) {
    case WindowStep::kLastSibling:
      return siblings.back();
    case WindowStep::kNextSibling:
      return at + 1 == siblings.end() ? 0 : *(at + 1);
    case WindowStep::kPreviousSibling:
      return at == siblings.begin() ? 0 : *(at - 1);
    case WindowStep::kFirstChild:
      break;
  }
  return 0;
}

WindowHandle SimulatedDesktop::ParentOf(WindowHandle window) {
  auto it = windows_.find(Resolve(window));
  return it == windows_.end() ? 0 : it->second.parent;
}

std::intptr_t SimulatedDesktop::SendToWindow(WindowHandle window, std::uint32_t message,
                                             std::uintptr_t wparam, std::intptr_t lparam) {
  const ReceivedMessage received{message, wparam, lparam};
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end()) {
    undelivered_.push_back({window, received});
    return 0;
  }
  Window& w = it->second;
  w.messages.push_back(received);
  if (message == kWmSetFocus) {
    focused_ = it->first;
    w.replace_on_char = true;
  } else if (message == kWmChar) {
    if (w.replace_on_char) w.text.clear();
    w.replace_on_char = false;
    const auto byte = static_cast<unsigned char>(wparam & 0xFFu);
    if (byte >= 32) w.text.push_back(static_cast<char>(byte));
  }
  return 0;
}

bool SimulatedDesktop::ShowWithCommand(WindowHandle window, int show_command) {
  auto it = windows_.find(Resolve(window));
  if (it == windows_.end()) return false;
  it->second.show_commands.push_back(show_command);
  return true;
}

const std::vector<WindowHandle>& SimulatedDesktop::SiblingsOf(WindowHandle window) const {
  const WindowHandle parent = windows_.at(window).parent;
  return parent == 0 ? top_level_ : windows_.at(parent).children;
}

std::vector<WindowHandle>& SimulatedDesktop::ChildrenOf(WindowHandle parent) {
  return parent == 0 ? top_level_ : windows_.at(parent).children;
}

}  // namespace pex
