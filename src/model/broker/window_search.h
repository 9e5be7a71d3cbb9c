#pragma once

#include <string_view>

#include "model/broker/window_system.h"

namespace pex {

// Handles that the caption search probes: every value from 0 through 65535.
inline constexpr WindowHandle kLastProbedHandle = 0xFFFF;
// The buffers of the class name and caption queries; a caption is read up to
// 79 bytes.
inline constexpr int kWindowTextBufferSize = 80;

// The window whose caption begins with `tag` (byte for byte, case-sensitive,
// in the ANSI code page) with the lowest handle index (the low 16 bits of its
// handle), returned as that index; -1 if none. A caption shorter than the tag
// never matches; an empty tag matches the window of the lowest index. It
// reads the windows that ListWindows lists, a few hundred calls on a busy
// desktop; a window that closes meanwhile is skipped.
WindowHandle FindWindowByCaptionTag(WindowSystem& windows, std::string_view tag);

// The same answer found the slow way: every handle value 0..65535 is probed
// with a class-name query (65,536 calls). Kept as the reference that the
// listing is checked against.
WindowHandle FindWindowByCaptionTagByProbing(WindowSystem& windows, std::string_view tag);

// The window reached from `start` by the steps of `path`: C first child,
// N next sibling, P previous sibling, L last sibling; other characters take no
// step. Steps are taken without a test in between, so once one yields 0 the
// result is 0.
WindowHandle WalkWindowPath(WindowSystem& windows, WindowHandle start, std::string_view path);

}  // namespace pex
