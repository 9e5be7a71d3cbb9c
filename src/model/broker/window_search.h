#pragma once

#include <string_view>

#include "model/broker/window_system.h"

namespace pex {

// Handles that the caption search probes: every value from 0 through 65535.
inline constexpr WindowHandle kLastProbedHandle = 0xFFFF;
// The buffers of the class name and caption queries; a caption is read up to
// 79 bytes.
inline constexpr int kWindowTextBufferSize = 80;

// The lowest handle in 0..65535 that names a window whose caption begins with
// `tag` (byte for byte, case-sensitive, in the ANSI code page); -1 if none. A
// caption shorter than the tag never matches; an empty tag matches the first
// window.
WindowHandle FindWindowByCaptionTag(WindowSystem& windows, std::string_view tag);

// The window reached from `start` by the steps of `path`: C first child,
// N next sibling, P previous sibling, L last sibling; other characters take no
// step. Steps are taken without a test in between, so once one yields 0 the
// result is 0.
WindowHandle WalkWindowPath(WindowSystem& windows, WindowHandle start, std::string_view path);

}  // namespace pex
