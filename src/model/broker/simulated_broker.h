#pragma once

#include <string_view>

#include "model/broker/simulated_desktop.h"

namespace pex {

// A broker program on the simulated desktop: its top-level window, the
// screen inside it (captioned with the screen's tag) and the code box that
// the screen's path leads to.
struct SimulatedBrokerScreen {
  WindowHandle top = 0;
  WindowHandle screen = 0;
  WindowHandle code_box = 0;
};

// Builds under `start` a window tree in which `path` (C first child, N next
// sibling, P previous sibling, L last sibling, other characters no step)
// leads to a new window, and returns that window. Every sibling group gets
// one spare window beyond what the path needs, so that a walk that goes one
// step too far or too short lands on a real window, not on 0. `start` must
// have no children yet; throws std::invalid_argument for a path that does not
// begin with C or that could reach no window (P before the first sibling, N
// after L).
WindowHandle BuildWindowPath(SimulatedDesktop& desktop, WindowHandle start, std::string_view path);

// Adds a broker program showing screen `index` (1..10) of `CBoxOrdWin`: a
// top-level frame, an MDI client, the screen captioned with its tag followed
// by `caption_rest`, and below the screen the tree that its path walks. The
// screen gets `screen_handle` (0: the next free one). Throws
// std::invalid_argument for an index outside 1..10.
SimulatedBrokerScreen AddSimulatedBrokerScreen(SimulatedDesktop& desktop, int index,
                                               WindowHandle screen_handle = 0,
                                               std::string_view caption_rest = " 주식주문");

}  // namespace pex
