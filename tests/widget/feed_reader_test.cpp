// The feed reader on a loopback connection: records cut anywhere arrive whole
// and in order, and a backlog is read in slices that leave the event loop
// free for timers.
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <random>

#include "support/fake_peer.h"
#include "session/feed_reader.h"

namespace pex {

namespace {

constexpr std::size_t kSize = 9616;

// Record i: its number in the first four bytes, then a pattern of it.
std::vector<std::uint8_t> Record(std::uint32_t i) {
  std::vector<std::uint8_t> r(kSize);
  for (std::size_t k = 0; k < kSize; ++k) r[k] = static_cast<std::uint8_t>(i * 31 + k);
  for (int b = 0; b < 4; ++b) r[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(i >> (8 * b));
  return r;
}

// A client socket with a reader that keeps the numbers of the records it got,
// and checks each record's bytes.
struct Reading {
  explicit Reading(testing::FakePeer& peer) {
    reader = std::make_unique<FeedReader>(socket, kSize, [this](std::span<const std::uint8_t> r) {
      std::uint32_t i = 0;
      for (int b = 3; b >= 0; --b) i = (i << 8) | r[static_cast<std::size_t>(b)];
      const std::vector<std::uint8_t> expected = Record(i);
      intact = intact && std::equal(r.begin(), r.end(), expected.begin());
      got.push_back(i);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { reader->ReadyRead(); });
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(peer.port()));
  }

  QTcpSocket socket;
  std::unique_ptr<FeedReader> reader;
  std::vector<std::uint32_t> got;
  bool intact = true;
  bool behind_seen = false;
};

std::vector<std::uint32_t> Numbers(std::uint32_t n) {
  std::vector<std::uint32_t> v(n);
  for (std::uint32_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

}  // namespace

class FeedReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void RecordsCutAnywhereArriveWholeInOrder() {
    testing::FakePeer peer;
    Reading reading(peer);
    QVERIFY(peer.WaitForClient());
    QCOMPARE(reading.socket.readBufferSize(), FeedReader::kReadBufferBytes);
    std::vector<std::uint8_t> stream;
    for (std::uint32_t i = 0; i < 40; ++i) {
      const auto r = Record(i);
      stream.insert(stream.end(), r.begin(), r.end());
    }
    std::mt19937 random(3);
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 20000, stream.size() - at);
      peer.Send(std::vector<std::uint8_t>(stream.begin() + at, stream.begin() + at + n));
      at += n;
      if (random() % 3 == 0) QTest::qWait(1);
    }
    QTRY_COMPARE(reading.got.size(), std::size_t{40});
    QCOMPARE(reading.got, Numbers(40));
    QVERIFY(reading.intact);
    QCOMPARE(reading.reader->held(), std::size_t{0});
  }

  void ABacklogIsReadInSlicesWhileTimersKeepFiring() {
    testing::FakePeer peer;
    Reading reading(peer);
    QVERIFY(peer.WaitForClient());
    // Each record costs the handler a little, so that the backlog takes a while.
    constexpr std::uint32_t kRecords = 3000;
    auto slow = std::make_unique<FeedReader>(reading.socket, kSize, [&reading](std::span<const std::uint8_t> r) {
      QElapsedTimer spin;
      spin.start();
      while (spin.nsecsElapsed() < 200'000) {
      }
      std::uint32_t i = 0;
      for (int b = 3; b >= 0; --b) i = (i << 8) | r[static_cast<std::size_t>(b)];
      reading.got.push_back(i);
    });
    reading.reader = std::move(slow);
    // A timer of the window's own: it counts its firings while the backlog
    // is being worked off, and sees whether the reader says it is behind.
    int ticks_in_backlog = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&reading, &ticks_in_backlog] {
      reading.behind_seen = reading.behind_seen || reading.reader->behind();
      if (!reading.got.empty() && reading.got.size() < kRecords) ++ticks_in_backlog;
    });
    watch.start(5);
    std::vector<std::uint8_t> stream;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
      const auto r = Record(i);
      stream.insert(stream.end(), r.begin(), r.end());
    }
    peer.Send(stream);
    QTRY_COMPARE_WITH_TIMEOUT(reading.got.size(), std::size_t{kRecords}, 60000);
    QCOMPARE(reading.got, Numbers(kRecords));
    // The handler needed well over half a second: the reader took it in
    // slices, and the timer kept firing between them.
    QVERIFY(reading.behind_seen);
    QVERIFY2(ticks_in_backlog >= 10, qPrintable(QString::number(ticks_in_backlog)));
  }
};

}  // namespace pex

QTEST_MAIN(pex::FeedReaderTest)
#include "feed_reader_test.moc"
