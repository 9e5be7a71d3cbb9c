// How long the broker link's caption-tag search takes on a real desktop, with
// the fake broker's windows standing: the search over the listed windows
// against the probe of the small handle values 0..65535, both for a tag that
// no window has (the full search). Prints the times beside a 60 Hz frame;
// fails when a search gives a wrong answer or the two disagree.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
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

  using Search = WindowHandle (*)(pex::WindowSystem&, std::string_view);
  const auto time_full_search = [&](Search search, std::vector<double>& times) {
    for (int run = 0; run < kRuns; ++run) {
      const auto started = std::chrono::steady_clock::now();
      const WindowHandle found = search(windows, "[9999]");
      times.push_back(MillisecondsOf(std::chrono::steady_clock::now() - started));
      if (found != pex::kNoWindowKnown) {
        std::printf("FAILED: a search for an absent tag found window %d\n", found);
        return false;
      }
    }
    std::sort(times.begin(), times.end());
    return true;
  };
  std::vector<double> listing;
  std::vector<double> probing;
  if (!time_full_search(&pex::FindWindowByCaptionTag, listing)) return 1;
  if (!time_full_search(&pex::FindWindowByCaptionTagByProbing, probing)) return 1;

  const WindowHandle found = pex::FindWindowByCaptionTag(windows, "[1101]");
  if (found != pex::SmallHandle(broker.ScreenOf(10).screen) ||
      pex::FindWindowByCaptionTagByProbing(windows, "[1101]") != found) {
    std::printf("FAILED: the search for [1101] found %d\n", found);
    return 1;
  }

  const auto row = [](const char* name, const std::vector<double>& t) {
    std::printf("%-30s min %8.2f ms, median %8.2f ms, max %8.2f ms\n", name, t.front(),
                t[kRuns / 2], t.back());
  };
  std::printf("windows on the desktop: %d\n", window_count);
  std::printf("full tag search (no match), %d runs each; one 60 Hz frame is 16.67 ms\n", kRuns);
  row("by listing the windows", listing);
  row("by probing 0..65535", probing);
  std::printf("probing / listing (medians): %.0f times\n",
              probing[kRuns / 2] / std::max(listing[kRuns / 2], 0.001));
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
