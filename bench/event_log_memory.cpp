// What the event log costs in resident memory: the main window, logged in
// against stand-in services, is sent history records of 60 events each, so
// that its log fills to its bound of 10,000 lines and then runs on four
// times as far again (the oldest lines go). A plain timed program: prints the
// resident size as the lines come in, the cost of one line and the growth
// after the bound.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "core/cp949.h"
#include "model/market/market_record_writer.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"

namespace {

long ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  pex::InstallKoreanFontSubstitutes();
  pex::testing::LoggedInWindow rig;
  if (!rig.logged_in) {
    std::fprintf(stderr, "event_log_memory: the window did not log in\n");
    return 1;
  }
  rig.window->log_button()->click();  // the log panel shown, as a trader would have it
  QTest::qWait(100);
  const std::string names[] = {pex::Utf8ToCp949("삼성전자"), pex::Utf8ToCp949("SK하이닉스"),
                               pex::Utf8ToCp949("에코프로비엠"), pex::Utf8ToCp949("카카오")};
  const int bound = static_cast<int>(rig.window->market_feed().event_log().capacity());
  const long start = ResidentKb();
  long at_bound = 0;
  int sent = 0;
  std::printf("%-10s %12s\n", "lines", "resident kB");
  std::printf("%-10d %12ld\n", 0, start);
  while (sent < 5 * bound) {
    std::vector<pex::HistoryRow> rows;
    for (int i = 0; i < pex::kMarketRowCapacity; ++i, ++sent) {
      rows.push_back({names[sent % 4], sent % 2 == 0 ? 1 : -2, 10000 + 50 * (sent % 400),
                      46000.4 + sent / 86400.0});
    }
    rig.Send(pex::WriteHistoryRecord(rows));
    QTest::qWait(1);
    if (sent % bound < pex::kMarketRowCapacity) {
      QTest::qWait(200);
      const long now = ResidentKb();
      if (sent / bound == 1) at_bound = now;
      std::printf("%-10d %12ld\n", sent, now);
    }
  }
  QTest::qWait(200);
  const long end = ResidentKb();
  std::printf("lines kept: %zu; one line costs %.0f bytes; %d lines past the bound add %ld kB\n",
              rig.window->market_feed().event_log().lines().size(), (at_bound - start) * 1024.0 / bound,
              sent - bound, end - at_bound);
  return 0;
}
