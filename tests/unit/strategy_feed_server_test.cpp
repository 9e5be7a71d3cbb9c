/*
 * Tests StrategyFeedServer against a client that knows only the wire. Requests are built byte by
 * byte and sent in chosen pieces with pauses between them, and replies are cut into 31,216-byte
 * records by position. The server reads a MarketModel that stays still unless a test calls
 * Advance, so every answer can be compared with the server's own StrategyModel over that market.
 * The tests cover requests split across writes or merged into one write, answers that follow the
 * market, an unknown type that disconnects only its sender, a start on a used port that fails, and
 * Stop closing clients.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/date_time.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_rows.h"
#include "sim/market/market_model.h"
#include "sim/strategy/strategy_feed_server.h"
#include "support/core_event_loop.h"

namespace pex::sim {
namespace {

using testing::WaitUntil;

// A predicate that never holds makes WaitUntil run to its ms limit, so events keep being processed
// while the test pauses.
void Pause(int ms) { WaitUntil([] { return false; }, ms); }

// A client of the feed written against the wire alone: it sends raw bytes in
// the pieces it is told and cuts what it receives into 31,216-byte records
// itself.
class Peer {
 public:
  explicit Peer(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { closed_ = true; });
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }

  bool WaitConnected() {
    return WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
  }

  // Writes `bytes` in pieces of the given sizes (the last piece takes the
  // rest), pausing between them so that they travel apart.
  void SendInPieces(const QByteArray& bytes, const std::vector<qsizetype>& pieces) {
    qsizetype at = 0;
    for (const qsizetype n : pieces) {
      socket_.write(bytes.mid(at, n));
      socket_.flush();
      at += n;
      // The pause lets each piece reach the server as a read of its own.
      Pause(30);
    }
    // An empty pieces list sends all the bytes in one write.
    if (at < bytes.size()) socket_.write(bytes.mid(at));
    socket_.flush();
  }

  bool WaitForRecords(qsizetype n) {
    // The wait counts whole records: n records are n × 31,216 bytes.
    return WaitUntil([&] { return received_.size() >= n * qsizetype{31216}; });
  }
  qsizetype bytes_received() const { return received_.size(); }
  StrategyRecord Record(qsizetype i) const {
    // mid returns fewer bytes when the record has not fully arrived.
    const QByteArray slice = received_.mid(i * 31216, 31216);
    return StrategyRecord::FromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(slice.constData()), static_cast<std::size_t>(slice.size())));
  }
  bool WaitClosed() { return WaitUntil([this] { return closed_; }); }

 private:
  QTcpSocket socket_;
  QByteArray received_;
  bool closed_ = false;
};

QByteArray Wire(std::span<const std::uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The list request and the strategy request built by hand from the layout.
QByteArray ListRequest() {
  QByteArray bytes(31216, '\0');
  bytes[0] = 8;
  std::memcpy(bytes.data() + 1, "SIG_LIST", 8);
  return bytes;
}

QByteArray StrategyRequestBytes(std::int32_t index) {
  // The request is 336 bytes: length byte 8 and "KIVO_SIG" at the start, and the index
  // little-endian in bytes 308 to 311. For example, index 5 puts 5 in byte 308 and zeros in the
  // three bytes after it.
  QByteArray bytes(336, '\0');
  bytes[0] = 8;
  std::memcpy(bytes.data() + 1, "KIVO_SIG", 8);
  for (int i = 0; i < 4; ++i) bytes[308 + i] = static_cast<char>((static_cast<std::uint32_t>(index) >> (8 * i)) & 0xFF);
  return bytes;
}

class StrategyFeedServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::CoreApp(); }

  // Port 0 makes the server take a free port, which is read back with port().
  static StrategyFeedOptions FreePort() {
    StrategyFeedOptions o;
    o.port = 0;
    return o;
  }
  static MarketModelOptions MarketAtEleven() {
    MarketModelOptions o;
    o.seed = 21;
    o.start = EncodeDateTime({2024, 1, 15, 11, 0, 0, 0});
    return o;
  }

  // The market the feeds read. Nothing moves it unless a test does, so that
  // answers can be compared with the model.
  MarketModel market_{MarketAtEleven()};
};

TEST_F(StrategyFeedServerTest, AnswersRequestsSentInPiecesAndTogether) {
  StrategyFeedServer server(FreePort(), market_);
  QString error;
  ASSERT_TRUE(server.Start(error)) << error.toStdString();
  ASSERT_NE(server.port(), 0);
  const StrategyModel& model = server.model();

  Peer peer(server.port());
  ASSERT_TRUE(peer.WaitConnected());

  // The list request in three pieces of 10,000, 10,000 and 11,216 bytes.
  peer.SendInPieces(ListRequest(), {10000, 10000});
  ASSERT_TRUE(peer.WaitForRecords(1));
  const StrategyRecord list = peer.Record(0);
  EXPECT_EQ(ClassifyStrategyRecord(list), StrategyRecordType::kList);
  // The list record equals the model's list byte for byte.
  EXPECT_EQ(list, model.ListRecord());
  const auto names = StrategyChooserItems(list);
  // At least ten names are required, so the indexes 5 and last used below exist.
  ASSERT_GE(names.size(), 10u);

  // Two strategy requests in one write, then a third cut through its type and its index.
  const int last = static_cast<int>(names.size()) - 1;
  QByteArray stream = StrategyRequestBytes(0) + StrategyRequestBytes(last) + StrategyRequestBytes(5);
  // The first piece is 676 bytes: two whole requests plus the third's length byte and the first
  // three letters of its type. The second piece, 306 bytes, stops at byte 310 of the third
  // request, two bytes into its index. The remaining 26 bytes follow in the last piece.
  peer.SendInPieces(stream, {336 * 2 + 4, 306});
  ASSERT_TRUE(peer.WaitForRecords(4));
  const int asked[] = {0, last, 5};
  for (int i = 0; i < 3; ++i) {
    const StrategyRecord result = peer.Record(1 + i);
    EXPECT_EQ(ClassifyStrategyRecord(result), StrategyRecordType::kResult) << i;
    // The results come back in the order they were requested.
    EXPECT_EQ(result, model.ResultRecord(asked[i])) << "strategy " << asked[i];
  }
  // The largest caps fill a whole record.
  const auto caps = std::find(names.begin(), names.end(), "시가총액 상위 100");
  ASSERT_NE(caps, names.end());
  // This request is built by WriteStrategyRequest instead of by hand, and it is sent whole.
  peer.SendInPieces(Wire(WriteStrategyRequest(static_cast<std::int32_t>(caps - names.begin())).bytes()), {});
  ASSERT_TRUE(peer.WaitForRecords(5));
  EXPECT_EQ(peer.Record(4).Count(), 100);

  // A strategy that does not exist gets an empty result.
  peer.SendInPieces(StrategyRequestBytes(static_cast<std::int32_t>(names.size())), {});
  ASSERT_TRUE(peer.WaitForRecords(6));
  EXPECT_EQ(ClassifyStrategyRecord(peer.Record(5)), StrategyRecordType::kResult);
  EXPECT_EQ(peer.Record(5).RawCount(), 0);
  // Exactly six records have arrived, so the server sent nothing besides the answers.
  EXPECT_EQ(peer.bytes_received(), 6 * 31216);
  EXPECT_EQ(server.client_count(), 1);
}

TEST_F(StrategyFeedServerTest, EachAnswerReadsTheMarketAsItStandsThen) {
  StrategyFeedServer server(FreePort(), market_);
  QString error;
  ASSERT_TRUE(server.Start(error)) << error.toStdString();
  const auto& names = server.model().strategy_names();
  const auto caps = std::find(names.begin(), names.end(), "시가총액 상위 100");
  ASSERT_NE(caps, names.end());
  const int index = static_cast<int>(caps - names.begin());

  Peer peer(server.port());
  ASSERT_TRUE(peer.WaitConnected());
  const QByteArray request = StrategyRequestBytes(index);
  peer.SendInPieces(request, {});
  ASSERT_TRUE(peer.WaitForRecords(1));
  EXPECT_EQ(peer.Record(0), server.model().ResultRecord(index));

  market_.Advance(600);  // whoever owns the market moves it on; the feed follows
  peer.SendInPieces(request, {});
  ASSERT_TRUE(peer.WaitForRecords(2));
  EXPECT_EQ(peer.Record(1), server.model().ResultRecord(index));
  // The second answer has the same number of stocks, but its bytes differ.
  EXPECT_EQ(peer.Record(0).Count(), peer.Record(1).Count());
  EXPECT_NE(peer.Record(0), peer.Record(1)) << "ten minutes later the prices have moved";
}

TEST_F(StrategyFeedServerTest, AClientSendingAnUnknownTypeIsDisconnected) {
  StrategyFeedServer server(FreePort(), market_);
  QString error;
  ASSERT_TRUE(server.Start(error)) << error.toStdString();
  Peer bad(server.port());
  Peer good(server.port());
  ASSERT_TRUE(bad.WaitConnected());
  ASSERT_TRUE(good.WaitConnected());

  // These are 336 bytes whose 7-byte type "SIG_LIS" matches no request.
  QByteArray junk(336, '\0');
  junk[0] = 7;
  std::memcpy(junk.data() + 1, "SIG_LIS", 7);
  bad.SendInPieces(junk, {});
  EXPECT_TRUE(bad.WaitClosed());

  good.SendInPieces(StrategyRequestBytes(1), {});
  EXPECT_TRUE(good.WaitForRecords(1)) << "other clients are served on";
  // Once the bad client is gone, the count settles back to one.
  EXPECT_TRUE(WaitUntil([&] { return server.client_count() == 1; }));
}

TEST_F(StrategyFeedServerTest, StartFailsOnAPortInUseAndStopClosesClients) {
  StrategyFeedServer first(FreePort(), market_);
  QString error;
  ASSERT_TRUE(first.Start(error)) << error.toStdString();

  StrategyFeedOptions same = FreePort();
  // The second server asks for the port the first one already holds.
  same.port = first.port();
  StrategyFeedServer second(same, market_);
  EXPECT_FALSE(second.Start(error));
  // The error message names the port that was in use.
  EXPECT_TRUE(error.contains(QString::number(first.port()))) << error.toStdString();
  EXPECT_FALSE(second.listening());

  Peer peer(first.port());
  ASSERT_TRUE(peer.WaitConnected());
  ASSERT_TRUE(WaitUntil([&] { return first.client_count() == 1; }));
  // Stop ends listening and closes the connected client.
  first.Stop();
  EXPECT_FALSE(first.listening());
  EXPECT_TRUE(peer.WaitClosed());
}

}  // namespace
}  // namespace pex::sim
