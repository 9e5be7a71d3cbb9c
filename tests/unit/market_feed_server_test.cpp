/*
 * Runs MarketFeedServer on a local TCP port and reads its stream through FeedClient, which joins
 * the bytes back into whole fixed-size MarketRecords. The live tests check what is sent on
 * connecting and on each tick, the stop at a configured end, repeatability by seed, and the
 * answers to theme-stock requests. The scenario test has the server play a script file instead of
 * a model. Each wait goes through WaitUntil, either with a condition or, to let a fixed time pass,
 * with one that is never true.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <functional>
#include <set>

#include "core/record_reassembler.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"
#include "model/market/market_tables.h"
#include "sim/market/market_feed_server.h"
#include "support/core_event_loop.h"

namespace pex::sim {
namespace {

using testing::WaitUntil;

// A client of the feed that joins what it reads into whole records.
class FeedClient {
 public:
  // A read may hold part of a record or several records. The reassembler keeps the partial bytes
  // and calls back once for each complete record, so records fills in arrival order.
  explicit FeedClient(int port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      const QByteArray bytes = socket_.readAll();
      reassembler_.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size())),
                        [this](std::span<const std::uint8_t> r) {
                          records.push_back(MarketRecord::FromBytes(r));
                        });
    });
    // The connection completes, and records arrive, while the test is waiting in WaitUntil.
    socket_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  }

  // Sends `record` in two writes, cut after `first` bytes.
  void Send(const MarketRecord& record, std::size_t first = kMarketRecordSize) {
    // With the default first, the whole record goes out in a single write.
    const auto bytes = record.bytes();
    socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(first));
    socket_.flush();
    if (first < bytes.size()) {
      // The pause lets the first part leave on its own, so the server has to join a record that
      // arrives split across reads.
      WaitUntil([] { return false; }, 20);
      socket_.write(reinterpret_cast<const char*>(bytes.data() + first),
                    static_cast<qint64>(bytes.size() - first));
    }
  }

  bool WaitForRecords(std::size_t n) { return WaitUntil([&] { return records.size() >= n; }); }
  void Close() { socket_.abort(); }

  std::vector<MarketRecord> records;

 private:
  QTcpSocket socket_;
  RecordReassembler reassembler_{kMarketRecordSize};
};

// Classifies from index from onward, so a test can skip the records sent on connecting.
std::vector<MarketRecordType> Types(const std::vector<MarketRecord>& records, std::size_t from = 0) {
  std::vector<MarketRecordType> types;
  for (std::size_t i = from; i < records.size(); ++i) types.push_back(ClassifyMarketRecord(records[i]));
  return types;
}

// The codes go into a set, so comparing two records ignores row order.
std::set<std::string> Codes(const MarketRecord& record) {
  std::set<std::string> codes;
  for (const SignalRow& row : DecodeSignalRows(record)) codes.insert(row.code.text);
  return codes;
}

class MarketFeedServerTest : public ::testing::Test {
 protected:
  // Sets up the core application object for the suite, which the sockets and timers below run
  // under.
  static void SetUpTestSuite() { testing::CoreApp(); }

  // Port 0 has the system pick a free port, and the fixed seed makes the market repeatable. A tick
  // every 20 ms, with a theme list every third tick, keeps the tests short. speed is the number of
  // market seconds per tick, as the end test reads it.
  static MarketFeedOptions LiveOptions() {
    MarketFeedOptions o;
    o.port = 0;
    o.seed = 9;
    o.speed = 30;
    o.tick_interval_ms = 20;
    o.theme_every_ticks = 3;
    o.start = EncodeDateTime({2024, 1, 15, 10, 0, 0, 0});
    return o;
  }
};

using Type = MarketRecordType;

TEST_F(MarketFeedServerTest, LiveFeedSendsTheDayThenTheListsEachTick) {
  MarketFeedServer server(LiveOptions());
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  ASSERT_NE(server.port(), 0);
  ASSERT_NE(server.model(), nullptr);

  FeedClient client(server.port());
  // Six records on connecting, then 39 more: nine ticks of four lists make 36, and three theme
  // lists make up the rest.
  ASSERT_TRUE(client.WaitForRecords(6 + 3 * 13));
  server.Stop();

  const std::vector<Type> first = {Type::kHistory, Type::kThemeList, Type::kToday,
                                   Type::kHoldings, Type::kNewHigh,  Type::kFeatured};
  const auto types = Types(client.records);
  EXPECT_EQ(std::vector<Type>(types.begin(), types.begin() + 6), first);
  EXPECT_GT(client.records[0].RowCount(), 0) << "an hour of trading leaves a history";

  // Then one group per tick: the four lists, with the theme list in front of every third.
  const std::vector<Type> group = {Type::kToday, Type::kHoldings, Type::kNewHigh, Type::kFeatured};
  const auto rest = Types(client.records, 6);
  std::size_t at = 0;
  std::vector<bool> with_theme;
  // Walks the rest one group at a time, stepping over a leading theme list and noting whether the
  // group had one. A trailing partial group ends the walk.
  while (at + 4 <= rest.size()) {
    const bool theme = rest[at] == Type::kThemeList;
    if (theme) ++at;
    if (at + 4 > rest.size()) break;
    ASSERT_EQ(std::vector<Type>(rest.begin() + at, rest.begin() + at + 4), group) << "at " << at;
    with_theme.push_back(theme);
    at += 4;
  }
  ASSERT_GE(with_theme.size(), 9u);
  // since_theme counts plain groups since the last theme list. It stays -1 until the first theme
  // list, so the gap before that one, which depends on which tick the client joined at, is not
  // checked. Between two theme lists there must be exactly two plain groups.
  int since_theme = -1;
  for (bool theme : with_theme) {
    if (theme) {
      if (since_theme >= 0) {
        EXPECT_EQ(since_theme, 2) << "theme list every third tick";
      }
      since_theme = 0;
    } else if (since_theme >= 0) {
      ++since_theme;
    }
  }
  EXPECT_GE(std::count(with_theme.begin(), with_theme.end(), true), 2);
}

TEST_F(MarketFeedServerTest, AnEndAfterTheCloseRunsTheDayToItAndStops) {
  MarketFeedOptions options = LiveOptions();
  // Starting at 15:00 with the end at 16:40, 100 minutes at 600 seconds a tick take 10 ticks, and
  // the 15:30 close falls among them.
  options.start = EncodeDateTime({2024, 1, 15, 15, 0, 0, 0});
  options.end = EncodeDateTime({2024, 1, 15, 16, 40, 0, 0});
  options.speed = 600;  // ten minutes a tick: the end is 10 ticks away
  MarketFeedServer server(options);
  int day_over = 0;
  QObject::connect(&server, &MarketFeedServer::DayOver, [&] { ++day_over; });
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  FeedClient client(server.port());
  // DayOver must fire once; after it the tick count is frozen, and a further 300 ms wait must not
  // raise it.
  ASSERT_TRUE(WaitUntil([&] { return day_over > 0; }));
  const long ticks = server.ticks();
  WaitUntil([] { return false; }, 300);  // time for more ticks, were there any
  EXPECT_EQ(server.ticks(), ticks);
  EXPECT_EQ(day_over, 1);
  // DateTime counts days, so half a second is 0.5 / 86400.
  EXPECT_NEAR(server.model()->Now(), options.end, 0.5 / 86400);
  // The last lists are still the day's: today's positions have not become
  // holdings, and the day's events are there.
  EXPECT_FALSE(server.model()->events().empty());
  // The newest today list on the wire, found by searching from the back, must equal the model's
  // current today record, still holding the day's rows.
  const auto last_today = std::find_if(client.records.rbegin(), client.records.rend(),
                                       [](const MarketRecord& r) { return r.Is(kTagToday); });
  ASSERT_NE(last_today, client.records.rend());
  EXPECT_EQ(*last_today, server.model()->TodayRecord());
  EXPECT_GT(last_today->RowCount(), 0);
}

TEST_F(MarketFeedServerTest, SameSeedGivesTheSameOpeningRecords) {
  MarketFeedOptions late = LiveOptions();
  // A one-minute tick never fires during the test, so each server sends only its opening records,
  // and with one seed they must be equal.
  late.tick_interval_ms = 60000;  // no ticks: the clients see the state at start
  MarketFeedServer c(late), d(late);
  ASSERT_TRUE(c.Start(nullptr));
  ASSERT_TRUE(d.Start(nullptr));
  FeedClient x(c.port()), y(d.port());
  ASSERT_TRUE(x.WaitForRecords(6));
  ASSERT_TRUE(y.WaitForRecords(6));
  EXPECT_EQ(x.records, y.records);
}

TEST_F(MarketFeedServerTest, ThemeStocksRequestIsAnswered) {
  MarketFeedOptions options = LiveOptions();
  options.tick_interval_ms = 60000;  // keep the stream quiet
  MarketFeedServer server(options);
  ASSERT_TRUE(server.Start(nullptr));
  FeedClient client(server.port());
  ASSERT_TRUE(client.WaitForRecords(6));

  // Only the two theme-stock requests are answered, one reply each in order. The unknown theme
  // gets a theme-stocks record with no rows. The reply for "01" carries the same codes as the
  // model's own record for that theme.
  client.Send(MarketRecordWriter("PEXTODAY").Finish());  // not a request: ignored
  client.Send(WriteThemeStocksRequest("01"), 100);       // cut in two writes
  client.Send(WriteThemeStocksRequest("77"));            // no such theme
  ASSERT_TRUE(client.WaitForRecords(8));
  EXPECT_EQ(Types(client.records, 6), (std::vector<Type>{Type::kThemeStocks, Type::kThemeStocks}));
  EXPECT_EQ(Codes(client.records[6]), Codes(server.model()->ThemeStocksRecord("01")));
  EXPECT_GE(client.records[6].RowCount(), 10);  // the semiconductor theme
  EXPECT_EQ(client.records[7].RowCount(), 0);

  // After the client aborts, the server must drop it from its count.
  client.Close();
  EXPECT_TRUE(WaitUntil([&] { return server.client_count() == 0; }));
}

TEST_F(MarketFeedServerTest, ScenarioIsPlayedToEachClientAndAnswersRequests) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath("feed.scenario").toStdString();
  // The script gives each record by its tag and its rows as key=value lines. The test bears out
  // three behaviours. An unknown tag such as PEXTODAZ is still sent and reads as unknown. count=99
  // sets the raw row count although only one row is given. for=07 holds a record back as the
  // answer to a request for theme 07.
  std::ofstream(path) << R"(record PEXHIST_
history name=삼성전자; signal=1; price=71000; time=2024-01-15 09:30:05
end
wait 20
chunk 700
record PEXTODAY
signal code=A005930; name=삼성전자; price=71200; avg=71000; time=93005
end
chunk 0
record PEXTODAZ
end
record PEXSPECI count=99
signal code=A000660; price=178500
end
record PEXTLIST for=07
signal code=A034020; price=19980
signal code=A052690; price=60200
end
)";
  MarketFeedOptions options;
  options.port = 0;
  options.scenario_file = path;
  MarketFeedServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  // A server playing a scenario builds no model.
  EXPECT_EQ(server.model(), nullptr);

  // Each client runs the records through the client's own tables.
  for (int round = 0; round < 2; ++round) {
    // Each of the two clients gets the whole script from its start.
    FeedClient client(server.port());
    ASSERT_TRUE(client.WaitForRecords(4)) << "round " << round;
    MarketTables tables;
    std::vector<Type> dispatched;
    // MarketTables.Store classifies each record as the client would; the scripted PEXSPECI record
    // is stored as the featured list.
    for (const MarketRecord& r : client.records) dispatched.push_back(tables.Store(r).type);
    EXPECT_EQ(dispatched, (std::vector<Type>{Type::kHistory, Type::kToday, Type::kUnknown,
                                             Type::kFeatured}));
    EXPECT_EQ(DecodeSignalRow(tables.Get(MarketTable::kToday).current, 0).price, 71200);
    EXPECT_EQ(tables.Get(MarketTable::kFeatured).current.RawRowCount(), 99);

    client.Send(WriteThemeStocksRequest("07"));
    // Theme 99 has no scripted answer, so it gets an empty theme-stocks record.
    client.Send(WriteThemeStocksRequest("99"));
    ASSERT_TRUE(client.WaitForRecords(6));
    EXPECT_EQ(Codes(client.records[4]), (std::set<std::string>{"A034020", "A052690"}));
    EXPECT_TRUE(client.records[5].Is(kTagThemeStocks));
    EXPECT_EQ(client.records[5].RowCount(), 0);
    // After the two replies nothing more arrives, so the script is not replayed to the same
    // client.
    EXPECT_EQ(client.records.size(), 6u) << "the script is played once";
  }
}

TEST_F(MarketFeedServerTest, StartReportsWhatStopsIt) {
  // A listening QTcpServer holds the port, so the feed server's own listen on it must fail.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  MarketFeedOptions busy = LiveOptions();
  busy.port = taken.serverPort();
  MarketFeedServer a(busy);
  std::string error;
  EXPECT_FALSE(a.Start(&error));
  EXPECT_NE(error.find("cannot listen on port " + std::to_string(busy.port)), std::string::npos)
      << error;

  QTemporaryDir dir;
  const std::string path = dir.filePath("bad.scenario").toStdString();
  // A non-numeric price makes the scenario fail to load. The error names the file, the line and
  // the value, and the server must not be left listening.
  std::ofstream(path) << "record PEXTODAY\nsignal price=oops\nend\n";
  MarketFeedOptions bad;
  bad.port = 0;
  bad.scenario_file = path;
  MarketFeedServer b(bad);
  EXPECT_FALSE(b.Start(&error));
  EXPECT_EQ(error, path + ": line 2: bad value \"oops\" for price");
  EXPECT_FALSE(b.listening());
}

}  // namespace
}  // namespace pex::sim
