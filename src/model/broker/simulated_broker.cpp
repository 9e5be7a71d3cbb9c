#include "model/broker/simulated_broker.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/broker/broker_screens.h"

namespace pex {
namespace {

// The path cut at each C: the N, P and L moves made within the sibling group
// that the C entered at its first window.
std::vector<std::string> SplitIntoGroups(std::string_view path) {
  std::vector<std::string> groups;
  for (char letter : path) {
    if (letter == 'C') {
      groups.emplace_back();
    } else if (letter == 'N' || letter == 'P' || letter == 'L') {
      if (groups.empty()) throw std::invalid_argument("a built path must begin with C");
      groups.back().push_back(letter);
    }
  }
  return groups;
}

// How many windows the group needs, and at which index the walk leaves it.
struct GroupShape {
  int size = 0;
  int exit_index = 0;
};

GroupShape ShapeOf(const std::string& moves) {
  // Before an L, positions count from the first window; after it, from the
  // last one (depth 0 is the last window).
  int position = 0;
  int max_position = 0;
  bool from_last = false;
  int depth = 0;
  int max_depth = 0;
  for (char move : moves) {
    if (move == 'L') {
      from_last = true;
      depth = 0;
    } else if (move == 'N') {
      if (from_last) {
        if (--depth < 0) throw std::invalid_argument("path steps past the last sibling");
      } else {
        max_position = std::max(max_position, ++position);
      }
    } else {  // 'P'
      if (from_last) {
        max_depth = std::max(max_depth, ++depth);
      } else if (--position < 0) {
        throw std::invalid_argument("path steps before the first sibling");
      }
    }
  }
  const int needed = std::max(max_position, max_depth) + 1;
  // One spare window: behind the exit when it counts from the first window,
  // in front of all when it counts from the last one.
  GroupShape shape;
  shape.size = needed + 1;
  shape.exit_index = from_last ? shape.size - 1 - depth : position;
  return shape;
}

}  // namespace

WindowHandle BuildWindowPath(SimulatedDesktop& desktop, WindowHandle start, std::string_view path) {
  if (!desktop.Exists(start)) throw std::invalid_argument("start window does not exist");
  if (desktop.StepWindow(start, WindowStep::kFirstChild) != 0) {
    throw std::invalid_argument("start window already has children");
  }
  const std::vector<std::string> groups = SplitIntoGroups(path);
  if (groups.empty()) throw std::invalid_argument("a built path must begin with C");
  WindowHandle current = start;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const GroupShape shape = ShapeOf(groups[g]);
    const bool innermost = g + 1 == groups.size();
    WindowHandle exit = 0;
    for (int i = 0; i < shape.size; ++i) {
      const WindowHandle child = desktop.AddWindow(current, innermost ? "SimEdit" : "SimPanel", "");
      if (i == shape.exit_index) exit = child;
    }
    current = exit;
  }
  return current;
}

SimulatedBrokerScreen AddSimulatedBrokerScreen(SimulatedDesktop& desktop, int index,
                                               WindowHandle screen_handle,
                                               std::string_view caption_rest) {
  const HtsScreen* chosen = HtsScreenAt(index);
  if (chosen == nullptr) throw std::invalid_argument("no broker screen at this index");
  const std::string entry(chosen->entry_text);
  const std::string broker = entry.substr(0, entry.find(':'));
  SimulatedBrokerScreen result;
  result.top = desktop.AddWindow(0, "SimHtsFrame", broker + " HTS");
  const WindowHandle client = desktop.AddWindow(result.top, "SimMdiClient", "");
  result.screen = desktop.AddWindow(
      client, "SimHtsScreen", std::string(chosen->tag) + std::string(caption_rest), screen_handle);
  result.code_box = BuildWindowPath(desktop, result.screen, chosen->path);
  return result;
}

}  // namespace pex
