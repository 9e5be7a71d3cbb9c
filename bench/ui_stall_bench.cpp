// UI stall: how late a 16 ms timer of the client's own thread fires while
// the simulator streams the market at its normal pace (the four lists every
// second) and at ten times that pace (every 100 ms), as a fraction of a
// 60 Hz frame (16.7 ms). The window is the real TFormSigSvr in this process,
// logged in against kivopex-sim on free ports, shown on the offscreen
// platform, tab 0 (each featured-stock record rebuilds and repaints the main
// grid). Two runs show what comes from elsewhere: the timer alone, with no
// window and no simulator, and the window with the market feed silent.
// Before all, a window that is not counted warms the process up.
//
// The machine is shared and virtual: a firing is also late when the thread
// does not get a core, which the quiet run shows. The 99th and 99.9th
// percentiles show how rare the worst case is.
//
// A plain timed program. Prints a table and a last line
// "ui_stall_normal=F ui_stall_tenfold=F ui_stall_quiet=F ui_stall_bare=F"
// (worst lateness in frames).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/sim_client.h"
#include "ui/fonts.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kIntervalMs = 16;

struct Stall {
  int firings = 0;
  double worst_ms = 0;
  double p99_ms = 0;
  double p999_ms = 0;
  int featured_records = 0;  // featured-stock records that arrived while measuring
};

// The probe alone, in this process with no window and no simulator: what
// the machine itself does to a timer.
std::vector<double> Probe(int seconds) {
  std::vector<double> lateness;
  QElapsedTimer clock;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  qint64 last_ns = -1;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last_ns >= 0) lateness.push_back(std::max(0.0, (now - last_ns) / 1e6 - kIntervalMs));
    last_ns = now;
  });
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  clock.start();
  probe.start(kIntervalMs);
  loop.exec();
  return lateness;
}

Stall Summarize(std::vector<double> lateness, int featured_records) {
  Stall stall;
  stall.featured_records = featured_records;
  stall.firings = static_cast<int>(lateness.size());
  if (!lateness.empty()) {
    std::sort(lateness.begin(), lateness.end());
    stall.worst_ms = lateness.back();
    stall.p99_ms = lateness[lateness.size() * 99 / 100];
    stall.p999_ms = lateness[lateness.size() * 999 / 1000];
  }
  return stall;
}

Stall Measure(const QStringList& sim_arguments, int seconds) {
  if (sim_arguments.isEmpty()) return Summarize(Probe(seconds), 0);
  pex::testing::SimulatorProcess sim(QStringLiteral(KIVOPEX_SIM_PATH),
                                     QStringList(sim_arguments) << QStringLiteral("--no-console"));
  pex::testing::SimClient client(pex::testing::ConfigForSimulator(sim));
  if (!client.Login()) return {};
  // Let the day's first records and the strategy list settle.
  {
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
  }

  const pex::MarketTables& tables = client.window->market_tables();
  pex::MarketRecord featured = tables.Get(pex::MarketTable::kFeatured).current;
  int featured_records = 0;
  QTimer featured_watch;
  QObject::connect(&featured_watch, &QTimer::timeout, [&] {
    if (!(tables.Get(pex::MarketTable::kFeatured).current == featured)) {
      featured = tables.Get(pex::MarketTable::kFeatured).current;
      ++featured_records;
    }
  });
  featured_watch.start(5);
  std::vector<double> lateness = Probe(seconds);
  return Summarize(std::move(lateness), featured_records);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  pex::InstallKoreanFontSubstitutes();
  int seconds = 20;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(2, std::atoi(argv[i + 1]));
  }
  struct Run {
    const char* name;
    QStringList arguments;
    Stall stall;
  };
  Run runs[] = {
      {"no window (the machine)", {}, {}},
      {"quiet (feed silent)", {QStringLiteral("--market-fault"), QStringLiteral("silent")}, {}},
      {"normal pace (1 s)", {QStringLiteral("--market-tick-ms"), QStringLiteral("1000")}, {}},
      {"ten times (100 ms)", {QStringLiteral("--market-tick-ms"), QStringLiteral("100")}, {}},
  };
  // A first window warms the process up (fonts, glyphs, lazily bound
  // symbols); it is not counted.
  Measure({QStringLiteral("--market-tick-ms"), QStringLiteral("100")}, 3);
  for (Run& run : runs) {
    if (!run.arguments.isEmpty()) run.arguments << QStringLiteral("--seed") << QStringLiteral("5");
    run.stall = Measure(run.arguments, seconds);
  }
  std::printf("%-22s %8s %9s %11s %8s %11s %10s\n", "market feed", "firings", "featured",
              "worst late", "frames", "99.9th pct", "99th pct");
  bool ok = true;
  for (const Run& run : runs) {
    std::printf("%-22s %8d %9d %8.2f ms %8.3f %8.2f ms %7.2f ms\n", run.name, run.stall.firings,
                run.stall.featured_records, run.stall.worst_ms, run.stall.worst_ms / kFrameMs,
                run.stall.p999_ms, run.stall.p99_ms);
    ok = ok && run.stall.firings > 0;
  }
  std::printf("(%d s each; a 16 ms precise timer; lateness is the time a firing came after its "
              "interval)\n",
              seconds);
  std::printf("ui_stall_normal=%.3f ui_stall_tenfold=%.3f ui_stall_quiet=%.3f ui_stall_bare=%.3f\n",
              runs[2].stall.worst_ms / kFrameMs, runs[3].stall.worst_ms / kFrameMs,
              runs[1].stall.worst_ms / kFrameMs, runs[0].stall.worst_ms / kFrameMs);
  return ok ? 0 : 1;
}
