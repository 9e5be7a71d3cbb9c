// The broker link's caption-tag search on a simulated desktop as busy as the
// fake broker's (540 windows: the ten broker programs and other programs'
// frames with their children): the search over the listed windows against
// the probe of every handle value 0..65535, both for a tag that no window has.
#include <benchmark/benchmark.h>

#include <string>

#include "model/broker/simulated_broker.h"
#include "model/broker/simulated_desktop.h"
#include "model/broker/window_search.h"

namespace {

constexpr int kDesktopWindows = 540;

pex::SimulatedDesktop& BusyDesktop() {
  static pex::SimulatedDesktop* desktop = [] {
    auto* d = new pex::SimulatedDesktop;
    for (int entry = 1; entry <= 10; ++entry) pex::AddSimulatedBrokerScreen(*d, entry);
    pex::WindowHandle frame = 0;
    for (int i = 0; static_cast<int>(d->Windows().size()) < kDesktopWindows; ++i) {
      if (i % 20 == 0) {
        frame = d->AddWindow(0, "Frame", "다른 프로그램 " + std::to_string(i));
      } else {
        d->AddWindow(frame, "Button", "확인");
      }
    }
    return d;
  }();
  return *desktop;
}

void BM_TagSearchByListing(benchmark::State& state) {
  pex::SimulatedDesktop& desktop = BusyDesktop();
  for (auto _ : state) benchmark::DoNotOptimize(pex::FindWindowByCaptionTag(desktop, "[9999]"));
  state.counters["windows"] = static_cast<double>(desktop.Windows().size());
}
BENCHMARK(BM_TagSearchByListing)->Unit(benchmark::kMicrosecond);

void BM_TagSearchByProbing(benchmark::State& state) {
  pex::SimulatedDesktop& desktop = BusyDesktop();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pex::FindWindowByCaptionTagByProbing(desktop, "[9999]"));
  }
  state.counters["windows"] = static_cast<double>(desktop.Windows().size());
}
BENCHMARK(BM_TagSearchByProbing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
