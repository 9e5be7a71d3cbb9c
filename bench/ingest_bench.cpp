// Ingest ratio: market records a second that the client's reading path
// absorbs (its socket, the FeedReader's reassembly, MarketTables::Dispatch),
// divided by the records a second that a plain blocking read loop drains
// from the same sender, on the same machine, in one run. The sender is a
// thread that writes the simulator's records, one write per record, as fast
// as the connection takes them. Plain loop and client path run back to back
// in each of eleven rounds, in alternating order; the machine is shared, so
// single runs scatter, and the figure is the median of the rounds' ratios. Then the whole logged-in window
// (display and event log included) absorbs a run of its own, for scale.
//
// A plain timed program (Google Benchmark's fixed iteration model does not
// fit a stream between two parties). Prints a table and a last line
// "ingest_ratio=R plain=P client=C window=W" (records a second).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "core/date_time.h"
#include "model/market/market_rows.h"
#include "model/market/market_tables.h"
#include "sim/market/market_model.h"
#include "support/fake_services.h"
#include "support/scripted_account_peer.h"
#include "session/feed_reader.h"
#include "gui/platform/fonts.h"
#include "app/client.h"
#include "gui/main/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kSize = pex::kMarketRecordSize;

// Writes `count` records on each accepted connection, cycling through
// `cycle`, the last one being `last` when given; then closes it.
class Sender {
 public:
  explicit Sender(std::vector<std::vector<std::uint8_t>> cycle) : cycle_(std::move(cycle)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Sender() {
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }

  int port() const { return port_; }

  // Serves one connection in a thread of its own.
  void Serve(int count, std::vector<std::uint8_t> last = {}) {
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this, count, last = std::move(last)] {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      started_ = Clock::now().time_since_epoch().count();
      for (int i = 0; i < count; ++i) {
        const std::vector<std::uint8_t>& record =
            (i == count - 1 && !last.empty()) ? last : cycle_[static_cast<std::size_t>(i) % cycle_.size()];
        std::size_t sent = 0;
        while (sent < record.size()) {
          const ssize_t n = ::send(fd, record.data() + sent, record.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) {
            ::close(fd);
            return;
          }
          sent += static_cast<std::size_t>(n);
        }
      }
      ::close(fd);  // the readers send nothing, so what was written still arrives
    });
  }
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  Clock::time_point started() const { return Clock::time_point(Clock::duration(started_.load())); }

 private:
  std::vector<std::vector<std::uint8_t>> cycle_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<Clock::rep> started_{0};
};

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A plain blocking read loop: connect, read until `count` records' bytes are in.
double PlainLoop(Sender& sender, int count) {
  sender.Serve(count);
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(sender.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  std::vector<char> buffer(64 * 1024);
  const std::size_t total = static_cast<std::size_t>(count) * kSize;
  std::size_t got = 0;
  while (got < total) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  const auto end = Clock::now();
  ::close(fd);
  sender.Wait();
  return got == total ? count / Seconds(sender.started(), end) : 0.0;
}

// The client's reading path: a QTcpSocket, the FeedReader, the market state
// as the market feed applies each record (the window's display work left out).
double ClientPath(Sender& sender, int count) {
  sender.Serve(count);
  pex::MarketState state;
  QTcpSocket socket;
  QEventLoop loop;
  int got = 0;
  Clock::time_point end;
  pex::FeedReader reader(socket, kSize, [&](std::span<const std::uint8_t> record) {
    state.Apply(record, 0);
    if (++got == count) {
      end = Clock::now();
      loop.quit();
    }
  });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&reader] { reader.ReadyRead(); });
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a bound, should the stream stall
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(sender.port()));
  loop.exec();
  socket.abort();
  sender.Wait();
  return got == count ? count / Seconds(sender.started(), end) : 0.0;
}

// The whole window, logged in against stand-in services, on tab 0: every
// featured-stock record rebuilds the grid, every list is compared and logged.
double WholeWindow(Sender& sender, int count, const std::vector<std::uint8_t>& last) {
  pex::testing::ScriptedAccountPeer account([](const pex::AccountRequest& request) -> std::vector<pex::AccountRecord> {
    if (request.type == pex::ShortString::Of(pex::kServerListRequest)) {
      pex::ServerList list;
      list.names[0] = "bench";
      list.addresses[0] = "127.0.0.1";
      return {pex::BuildServerListReply(list)};
    }
    if (request.type == pex::ShortString::Of(pex::kLoginMessage)) return {pex::BuildResultReply(pex::kLoginMessage, "00")};
    return {};
  });
  pex::testing::FakeServices fakes;
  std::string error;
  fakes.store.Write("PassWord", "password", error);
  pex::ClientConfig config = pex::ClientConfig::Defaults();
  config.account_port = account.port();
  config.market_port = sender.port();
  config.strategy_port = 1;  // nothing there: one error box, recorded by the fake prompter
  sender.Serve(count, last);
  pex::Client window_client(config, fakes.services());
    pex::MainWindow& window = window_client.main_window();
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    pex::LoginDialog* login = window_client.login_dialog();
    if (login == nullptr || !login->isVisible() ||
        login->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() == 0) {
      return;
    }
    press.stop();
    login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
  });
  press.start(10);
  if (!window_client.Start()) return 0.0;
  window.show();
  const pex::MarketTables& tables = window.market_feed().tables();
  QElapsedTimer bound;
  bound.start();
  while (!tables.Get(pex::MarketTable::kThemeStocks).current.Is(pex::kTagThemeStocks) && bound.elapsed() < 300000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  const auto end = Clock::now();
  sender.Wait();
  return tables.Get(pex::MarketTable::kThemeStocks).current.Is(pex::kTagThemeStocks)
             ? count / Seconds(sender.started(), end)
             : 0.0;
}

std::vector<std::uint8_t> Bytes(const pex::MarketRecord& record) {
  return std::vector<std::uint8_t>(record.bytes().begin(), record.bytes().end());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  pex::InstallKoreanFontSubstitutes();
  int count = 30000;
  int rounds = 11;
  int window_count = 4000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--records") == 0) count = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--window-records") == 0) window_count = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }

  pex::sim::MarketModelOptions options;
  options.seed = 3;
  options.start = pex::EncodeDateTime({2024, 1, 15, 13, 0, 0, 0});
  const pex::sim::MarketModel model(options);
  Sender sender({Bytes(model.ThemeRecord()), Bytes(model.TodayRecord()), Bytes(model.HoldingsRecord()),
                 Bytes(model.NewHighRecord()), Bytes(model.FeaturedRecord())});

  std::vector<double> plain, client, ratios;
  PlainLoop(sender, count / 4);  // warms up the connection path; not counted
  ClientPath(sender, count / 4);
  std::printf("%-8s %18s %18s %8s\n", "round", "plain loop rec/s", "client path rec/s", "ratio");
  for (int round = 1; round <= rounds; ++round) {
    double p = 0, c = 0;
    if (round % 2 == 1) {
      p = PlainLoop(sender, count);
      c = ClientPath(sender, count);
    } else {
      c = ClientPath(sender, count);
      p = PlainLoop(sender, count);
    }
    plain.push_back(p);
    client.push_back(c);
    ratios.push_back(p > 0 ? c / p : 0.0);
    std::printf("%-8d %18.0f %18.0f %8.2f\n", round, p, c, ratios.back());
  }
  const std::vector<pex::ThemeRow> themes = pex::DecodeThemeRows(model.ThemeRecord());
  const double window = WholeWindow(sender, window_count, Bytes(model.ThemeStocksRecord(themes.front().code.text)));
  const double p = Median(plain), c = Median(client), ratio = Median(ratios);
  std::printf("%-8s %18.0f %18.0f %8.2f   (%d records of %zu bytes a run)\n", "median", p, c, ratio, count,
              kSize);
  std::printf("whole window, display and log included: %.0f records/s (%d records)\n", window, window_count);
  std::printf("ingest ratio (client path / plain loop, median of the rounds): %.2f\n", ratio);
  std::printf("ingest_ratio=%.2f plain=%.0f client=%.0f window=%.0f\n", ratio, p, c, window);
  return p > 0 && c > 0 && window > 0 ? 0 : 1;
}
