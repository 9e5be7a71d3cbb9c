// UI stall: how late a 16 ms timer of the client's own thread fires while
// the simulator streams the market at its normal pace (the four lists every
// second) and at ten times that pace (every 100 ms), as a fraction of a
// 60 Hz frame (16.7 ms). The window is the real MainWindow in this process,
// logged in against kivopex-sim on free ports, shown on the offscreen
// platform, tab 0 (each featured-stock record rebuilds and repaints the main
// grid). Three runs show what comes from elsewhere: a plain loop of 16 ms
// sleeps without Qt, the timer alone with no window and no simulator, and the
// window with the market feed silent.
// Before all, a window that is not counted warms the process up.
//
// The machine is shared and virtual: a firing is also late when the thread
// does not get a core, which the runs without records show. What the client
// itself does to the thread is measured apart: every delivery of an event
// from the event loop is timed (in the application's notify); no timer can
// fire during one. The deliveries of socket activity (a record read and
// dispatched) and of window updates (painting) are the client's work per
// record; their median and 99th percentile, and the longest delivery of any
// event with its type, are printed beside the lateness.
//
// A plain timed program. Prints a table and a last line of
// "name=value" pairs, in frames: ui_stall_{normal,tenfold,quiet,bare} (worst
// lateness), ui_work_median_{normal,tenfold}, ui_work_p99_{normal,tenfold},
// ui_busy_{normal,tenfold} (longest delivery) and ui_stall_sleep.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/sim_client.h"
#include "gui/platform/fonts.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kIntervalMs = 16;

struct Samples {
  std::vector<double> lateness;  // ms after the interval, one per firing
  std::vector<double> work_ms;   // socket activity and window updates
  double longest_ms = 0;         // the longest delivery of any event
  std::string longest;           // its event type and receiver class
};

// Times every event that the event loop delivers (not the ones sent from
// inside another) while a probe runs.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_ > 0 || samples_ == nullptr) {
      ++depth_;
      const bool result = QApplication::notify(receiver, event);
      --depth_;
      return result;
    }
    // Read before the delivery, which may delete the receiver.
    const char* receiver_class = receiver->metaObject()->className();
    const QEvent::Type type = event->type();
    QElapsedTimer delivery;
    delivery.start();
    ++depth_;
    const bool result = QApplication::notify(receiver, event);
    --depth_;
    if (samples_ != nullptr) {
      const double ms = delivery.nsecsElapsed() / 1e6;
      if (type == QEvent::SockAct || type == QEvent::UpdateRequest) samples_->work_ms.push_back(ms);
      if (ms > samples_->longest_ms) {
        samples_->longest_ms = ms;
        samples_->longest = "event type " + std::to_string(static_cast<int>(type)) + " to " + receiver_class;
      }
    }
    return result;
  }

  // Where the timings go; nullptr stops the timing.
  void TimeInto(Samples* samples) { samples_ = samples; }

 private:
  int depth_ = 0;
  Samples* samples_ = nullptr;
};

// The probe, for `seconds`, in whatever this process runs meanwhile; alone
// (no window, no simulator) it shows what the machine itself does to a timer.
Samples Probe(int seconds) {
  Samples samples;
  auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
  QElapsedTimer clock;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  qint64 last_ns = -1;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last_ns >= 0) samples.lateness.push_back(std::max(0.0, (now - last_ns) / 1e6 - kIntervalMs));
    last_ns = now;
  });
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  app->TimeInto(&samples);
  clock.start();
  probe.start(kIntervalMs);
  loop.exec();
  app->TimeInto(nullptr);
  return samples;
}

// The same lateness without Qt: a loop of 16 ms sleeps.
Samples SleepLoop(int seconds) {
  using Clock = std::chrono::steady_clock;
  Samples samples;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    const Clock::time_point before = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(kIntervalMs));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    samples.lateness.push_back(std::max(0.0, ms - kIntervalMs));
  }
  return samples;
}

// The value below which `share` of the sorted `values` lie (0 when empty).
double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(sorted.size() * share))];
}

struct Stall {
  int firings = 0;
  int featured_records = 0;  // featured-stock records that arrived while measuring
  double worst_ms = 0;
  double p99_ms = 0;
  int work_deliveries = 0;
  double work_median_ms = 0;
  double work_p99_ms = 0;
  double longest_ms = 0;
  std::string longest;
};

Stall Summarize(Samples samples, int featured_records) {
  std::sort(samples.lateness.begin(), samples.lateness.end());
  std::sort(samples.work_ms.begin(), samples.work_ms.end());
  Stall stall;
  stall.firings = static_cast<int>(samples.lateness.size());
  stall.featured_records = featured_records;
  stall.worst_ms = samples.lateness.empty() ? 0 : samples.lateness.back();
  stall.p99_ms = Percentile(samples.lateness, 0.99);
  stall.work_deliveries = static_cast<int>(samples.work_ms.size());
  stall.work_median_ms = Percentile(samples.work_ms, 0.5);
  stall.work_p99_ms = Percentile(samples.work_ms, 0.99);
  stall.longest_ms = samples.longest_ms;
  stall.longest = samples.longest;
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

  const pex::MarketTables& tables = client.window->market_feed().tables();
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
  Samples samples = Probe(seconds);  // before featured_records is read
  return Summarize(std::move(samples), featured_records);
}

}  // namespace

int main(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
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
  Run sleep_loop{"sleeps without Qt", {}, Summarize(SleepLoop(seconds), 0)};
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
  std::printf("%-24s %7s %8s | %17s %9s | %22s %9s | %17s\n", "market feed", "firings", "featured",
              "worst late", "99th pct", "work: deliveries, median", "99th pct", "longest delivery");
  bool ok = true;
  std::printf("%-24s %7d %8s | %6.2f ms %5.3f fr %6.2f ms |\n", sleep_loop.name, sleep_loop.stall.firings, "",
              sleep_loop.stall.worst_ms, sleep_loop.stall.worst_ms / kFrameMs, sleep_loop.stall.p99_ms);
  for (const Run& run : runs) {
    const Stall& s = run.stall;
    std::printf("%-24s %7d %8d | %6.2f ms %5.3f fr %6.2f ms | %10d %8.2f ms %6.2f ms | %6.2f ms %5.3f fr\n",
                run.name, s.firings, s.featured_records, s.worst_ms, s.worst_ms / kFrameMs, s.p99_ms,
                s.work_deliveries, s.work_median_ms, s.work_p99_ms, s.longest_ms, s.longest_ms / kFrameMs);
    ok = ok && s.firings > 0;
  }
  for (const Run& run : runs) std::printf("longest delivery, %s: %s\n", run.name, run.stall.longest.c_str());
  std::printf("(%d s each; a 16 ms precise timer; lateness is the time a firing came after its interval; "
              "work is the delivery of socket activity and window updates; fr: 60 Hz frames)\n",
              seconds);
  const Stall& normal = runs[2].stall;
  const Stall& tenfold = runs[3].stall;
  std::printf("ui_stall_normal=%.3f ui_stall_tenfold=%.3f ui_stall_quiet=%.3f ui_stall_bare=%.3f "
              "ui_work_median_normal=%.3f ui_work_median_tenfold=%.3f ui_work_p99_normal=%.3f "
              "ui_work_p99_tenfold=%.3f ui_busy_normal=%.3f ui_busy_tenfold=%.3f ui_stall_sleep=%.3f\n",
              normal.worst_ms / kFrameMs, tenfold.worst_ms / kFrameMs, runs[1].stall.worst_ms / kFrameMs,
              runs[0].stall.worst_ms / kFrameMs, normal.work_median_ms / kFrameMs,
              tenfold.work_median_ms / kFrameMs, normal.work_p99_ms / kFrameMs, tenfold.work_p99_ms / kFrameMs,
              normal.longest_ms / kFrameMs, tenfold.longest_ms / kFrameMs, sleep_loop.stall.worst_ms / kFrameMs);
  return ok ? 0 : 1;
}
