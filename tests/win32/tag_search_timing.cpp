// How long the broker link's caption-tag search takes on a real desktop: a
// full probe of the small handle values 0..65535 for a tag that no window
// has, with the fake broker's windows standing. Prints the times; fails when
// a search gives a wrong answer.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "fake_broker_process.h"
#include "model/broker/win32_window_system.h"
#include "model/broker/window_search.h"

namespace {

constexpr int kRuns = 5;

double MillisecondsOf(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

int Measure() {
  using pex::WindowHandle;
  const pex::FakeBrokerProcess broker;
  pex::Win32WindowSystem windows;

  int window_count = 0;
  std::string class_name;
  for (WindowHandle h = 0; h <= pex::kLastProbedHandle; ++h) {
    if (windows.ReadClassName(h, class_name, pex::kWindowTextBufferSize) != 0) ++window_count;
  }

  std::vector<double> full;
  for (int run = 0; run < kRuns; ++run) {
    const auto started = std::chrono::steady_clock::now();
    const WindowHandle found = pex::FindWindowByCaptionTag(windows, "[9999]");
    full.push_back(MillisecondsOf(std::chrono::steady_clock::now() - started));
    if (found != pex::kNoWindowKnown) {
      std::printf("FAILED: a search for an absent tag found window %d\n", found);
      return 1;
    }
  }
  const auto started = std::chrono::steady_clock::now();
  const WindowHandle found = pex::FindWindowByCaptionTag(windows, "[1101]");
  const double to_found = MillisecondsOf(std::chrono::steady_clock::now() - started);
  if (found != pex::SmallHandle(broker.ScreenOf(10).screen)) {
    std::printf("FAILED: the search for [1101] found %d\n", found);
    return 1;
  }

  std::sort(full.begin(), full.end());
  std::printf("windows on the desktop: %d\n", window_count);
  std::printf(
      "full tag search over 0..65535 (no match), %d runs: min %.0f ms, median %.0f ms, "
      "max %.0f ms\n",
      kRuns, full.front(), full[kRuns / 2], full.back());
  std::printf("search up to the [1101] screen at small handle %d: %.0f ms\n", found, to_found);
  return 0;
}

}  // namespace

int main() {
  try {
    return Measure();
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    return 1;
  }
}
