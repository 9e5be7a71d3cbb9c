// The three sessions on their own: no window, no QtWidgets, only a core
// application and loopback peers.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <string>
#include <vector>

#include "core/cp949.h"
#include "core/date_time.h"
#include "model/account/account_record.h"
#include "model/market/market_record_writer.h"
#include "model/strategy/strategy_record_writer.h"
#include "session/account_session.h"
#include "session/market_feed.h"
#include "session/strategy_feed.h"
#include "support/fake_peer.h"

// Declaring these types lets the tests read MarketTable and AccountReply arguments out of
// QSignalSpy with value<>().
Q_DECLARE_METATYPE(pex::MarketTable)
Q_DECLARE_METATYPE(pex::AccountReply)

namespace pex {
namespace {

using testing::FakePeer;

// Copies a record's bytes into a vector, so several records can be joined into one stream.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> record) {
  return {record.begin(), record.end()};
}

// One row for a single fixed stock whose average and entry prices are both `average_price`. The
// market feed test sends it with 0 and then with 70000 and expects one positions change between
// the two.
SignalRow HeldRow(std::int32_t average_price) {
  SignalRow row;
  row.code = ShortString::Of("A005930");
  row.name = Utf8ToCp949("삼성전자");
  row.average_price = average_price;
  row.entry_price = average_price;
  return row;
}

// A loopback server that takes every connection: the one most recent is
// `last()`; earlier ones may be closed by the test.
class RepeatServer {
 public:
  RepeatServer() {
    // port_ is 0, so the system picks a free port on the loopback interface.
    server_.listen(QHostAddress::LocalHost, port_);
    // Takes every pending connection so none is left waiting, and keeps them in order of arrival.
    // The sockets are children of the server and are deleted with it.
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) sockets_.push_back(s);
    });
  }
  int port() const { return server_.serverPort(); }
  int connections() const { return static_cast<int>(sockets_.size()); }
  // Needs at least one connection; the tests wait for connections() before calling it.
  QTcpSocket* last() const { return sockets_.back(); }
  QByteArray ReadLast() { return last()->readAll(); }
  // Writes to the newest connection only and flushes at once, so the bytes go out without waiting
  // for the event loop.
  void Send(std::span<const std::uint8_t> bytes) {
    last()->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    last()->flush();
  }

 private:
  QTcpServer server_;
  quint16 port_ = 0;
  std::vector<QTcpSocket*> sockets_;
};

}  // namespace

// Each private slot is one test. Each builds its own peer or server and its own session, so no
// state carries from one test to another.
class SessionsTest : public QObject {
  Q_OBJECT

 private slots:
  void AccountSessionAsksForTheServerListAndAnnouncesEachReplyOnce() {
    FakePeer peer;
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = peer.port();
    AccountSession session(config);
    QSignalSpy lists(&session, &AccountSession::ServerListReceived);
    QSignalSpy logins(&session, &AccountSession::LoginReplied);
    QSignalSpy maintenance(&session, &AccountSession::MaintenanceReplied);
    QSignalSpy forced(&session, &AccountSession::ForcedLogout);
    session.Connect();
    QVERIFY(peer.WaitForClient());
    // After connecting, the session first sends one whole request, which the check below
    // identifies as a server-list request by its type field.
    QTRY_COMPARE(peer.Received().size(), qsizetype(kAccountRecordSize));
    QCOMPARE(DecodeAccountRequest(std::span(
                 reinterpret_cast<const std::uint8_t*>(peer.Received().constData()),
                 kAccountRecordSize)).type,
             ShortString::Of(kServerListRequest));

    // Three replies in one write, the last of them cut in two.
    ServerList list;
    list.names[0] = Utf8ToCp949("시험서버");
    list.addresses[0] = "127.0.0.1";
    std::vector<std::uint8_t> stream = BuildServerListReply(list);
    const AccountRecord login = BuildResultReply(kLoginMessage, "00");
    const AccountRecord forced_out = BuildTypeOnly(kForcedOut);
    stream.insert(stream.end(), login.begin(), login.end());
    // Only the first 100 bytes of the forced-out record go in this write, so the session must hold
    // them until the rest arrives.
    stream.insert(stream.end(), forced_out.begin(), forced_out.begin() + 100);
    peer.Send(stream);
    // When the login is announced, the server list before it must have been announced exactly once
    // and the cut record not at all.
    QTRY_COMPARE(logins.size(), 1);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(forced.size(), 0);
    // The session keeps the whole server-list reply it received.
    QCOMPARE(session.server_list_record(), BuildServerListReply(list));
    peer.Send(std::vector<std::uint8_t>(forced_out.begin() + 100, forced_out.end()));
    QTRY_COMPARE(forced.size(), 1);
    QCOMPARE(forced[0][0].value<AccountReply>(), AccountReply::kForcedOut);
    QCOMPARE(maintenance.size(), 0);

    // A request goes out whole.
    session.Send(BuildLoginRequest("demo", "demo1234", 0));
    // The login request brings the received total to exactly two records, the first of them being
    // the server-list request.
    QTRY_COMPARE(peer.Received().size(), qsizetype(2 * kAccountRecordSize));
  }

  void AccountSessionReportsAnUnreachableService() {
    ClientConfig config = ClientConfig::Defaults();
    {
      // The peer's port is taken while the peer exists and freed when it is destroyed at the end
      // of this block, so connecting to that port fails.
      FakePeer closed;  // a free port, free again once the peer is gone
      config.account_port = closed.port();
    }
    AccountSession session(config);
    QSignalSpy failed(&session, &AccountSession::ConnectionFailed);
    session.Connect();
    QTRY_COMPARE(failed.size(), 1);
    // The failure is kept as state, not only announced once.
    QVERIFY(session.connection_failed());
    session.Send(BuildServerListRequest());  // dropped, not queued or crashed
  }

  void MarketFeedStoresRecordsAndAnnouncesWhatChanged() {
    ManualClock clock(45000.5);
    FakePeer peer;
    MarketFeed feed(clock);
    QSignalSpy tables(&feed, &MarketFeed::TableChanged);
    QSignalSpy themes(&feed, &MarketFeed::ThemesChanged);
    QSignalSpy positions(&feed, &MarketFeed::PositionsChanged);
    QSignalSpy lost(&feed, &MarketFeed::ConnectionLost);
    feed.Connect("127.0.0.1", peer.port());
    QVERIFY(peer.WaitForClient());
    QTRY_COMPARE(feed.connection_state(), QAbstractSocket::ConnectedState);

    const std::vector<SignalRow> flat = {HeldRow(0)};
    const std::vector<SignalRow> entered = {HeldRow(70000)};
    const std::vector<ThemeRow> theme_rows(3);
    // Four records go in one write: the today list without a position, the same list with a
    // position, the themes, and the featured list.
    std::vector<std::uint8_t> stream = Bytes(WriteSignalRecord(kTagToday, flat).bytes());
    for (const MarketRecord& r : {WriteSignalRecord(kTagToday, entered),
                                  WriteThemeRecord(theme_rows),
                                  WriteSignalRecord(kTagFeatured, flat)}) {
      stream.insert(stream.end(), r.bytes().begin(), r.bytes().end());
    }
    peer.Send(stream);
    // That makes three table changes, two for today and one for featured; the theme record is
    // announced only through ThemesChanged.
    QTRY_COMPARE(tables.size(), 3);
    QCOMPARE(tables[0][0].value<MarketTable>(), MarketTable::kToday);
    QCOMPARE(tables[1][0].value<MarketTable>(), MarketTable::kToday);
    QCOMPARE(tables[2][0].value<MarketTable>(), MarketTable::kFeatured);
    QCOMPARE(themes.size(), 1);
    QCOMPARE(positions.size(), 1);  // the entry between the two today lists
    // The records above must leave exactly one line in the feed's event log.
    QCOMPARE(feed.event_log().lines().size(), std::size_t{1});
    // The today table's current record is the later of the two today lists.
    QVERIFY(feed.tables().Get(MarketTable::kToday).current == WriteSignalRecord(kTagToday, entered));

    // A theme request goes out as exactly one whole market record.
    feed.RequestThemeStocks("07");
    QTRY_COMPARE(peer.Received().size(), qsizetype(kMarketRecordSize));
    const auto* sent = reinterpret_cast<const std::uint8_t*>(peer.Received().constData());
    QVERIFY(MarketRecord::FromBytes(std::span(sent, kMarketRecordSize)) ==
            WriteThemeStocksRequest("07"));

    peer.Disconnect();
    QTRY_COMPARE(lost.size(), 1);
    // What the feed was told stays.
    QVERIFY(feed.tables().Get(MarketTable::kFeatured).current.Is(kTagFeatured));
    feed.RequestThemeStocks("08");  // dropped while not connected
  }

  void StrategyFeedAsksForTheListOnConnectionAndPassesRecordsOn() {
    FakePeer peer;
    ManualClock clock(45000.5);
    StrategyFeed feed(clock);
    QSignalSpy records(&feed, &StrategyFeed::RecordReceived);
    // A request made before connecting is not queued: below, the peer receives exactly one record,
    // the list request.
    feed.RequestStrategy(1);  // not connected yet: lost
    feed.Connect("127.0.0.1", peer.port());
    QVERIFY(peer.WaitForClient());
    QTRY_COMPARE(peer.Received().size(), qsizetype(kStrategyRecordSize));
    const auto* sent = reinterpret_cast<const std::uint8_t*>(peer.Received().constData());
    QVERIFY(StrategyRecord::FromBytes(std::span(sent, kStrategyRecordSize)) ==
            WriteStrategyListRequest());

    const std::vector<std::string> names = {Utf8ToCp949("돌파"), Utf8ToCp949("눌림")};
    const StrategyRecord list = WriteStrategyList(names);
    const std::vector<std::uint8_t> bytes = Bytes(list.bytes());
    // The list record is sent in two parts. During the 50 ms pause after the first 1000 bytes, no
    // record may be announced.
    peer.Send(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000));
    QTest::qWait(50);
    QCOMPARE(records.size(), 0);
    peer.Send(std::vector<std::uint8_t>(bytes.begin() + 1000, bytes.end()));
    QTRY_COMPARE(records.size(), 1);
    // The announced record equals the whole list, joined from both writes.
    QVERIFY(records[0][0].value<StrategyRecord>() == list);

    feed.RequestStrategy(1);
    const StrategyRequest request = WriteStrategyRequest(1);
    // The request comes after the list request, so the received total is one strategy record plus
    // one request.
    QTRY_COMPARE(peer.Received().size(),
                 qsizetype(kStrategyRecordSize + request.bytes().size()));
    QVERIFY(peer.Received().endsWith(QByteArray(
        reinterpret_cast<const char*>(request.bytes().data()),
        static_cast<qsizetype>(request.bytes().size()))));
  }

  void MarketFeedComesBackAfterALossAndAsksForTheThemeAgain() {
    ManualClock clock(45000.5);
    RepeatServer server;
    MarketFeed feed(clock);
    // Without this, the feed does not connect again after a loss, as the next test shows.
    feed.SetReconnect(true);
    QSignalSpy lost(&feed, &MarketFeed::ConnectionLost);
    QSignalSpy logged(&feed, &MarketFeed::ConnectionLogged);
    QSignalSpy tables(&feed, &MarketFeed::TableChanged);
    feed.Connect("127.0.0.1", server.port());
    QTRY_COMPARE(server.connections(), 1);
    QTRY_COMPARE(feed.connection_state(), QAbstractSocket::ConnectedState);
    const std::vector<SignalRow> rows = {HeldRow(0)};
    const MarketRecord featured = WriteSignalRecord(kTagFeatured, rows);
    server.Send(featured.bytes());
    QTRY_COMPARE(tables.size(), 1);
    feed.RequestThemeStocks("07");
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kMarketRecordSize));
    // The theme request from the first connection is read away, so later checks see only what the
    // new connection sends.
    server.ReadLast();

    // Half a record, then the server closes: the feed goes stale, the half is
    // dropped, and a new connection comes after the first backoff step.
    server.Send(featured.bytes().first(5000));
    server.last()->disconnectFromHost();
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(feed.health().stale());
    // The loss is logged once, when it happens.
    QCOMPARE(logged.size(), 1);
    // The new connection must come within 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 2, 5000);
    // The theme on show is asked for again on the new connection.
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kMarketRecordSize));
    QVERIFY(MarketRecord::FromBytes(std::span(
                reinterpret_cast<const std::uint8_t*>(server.ReadLast().constData()),
                kMarketRecordSize)) == WriteThemeStocksRequest("07"));
    QVERIFY(feed.health().stale());  // still: no record yet
    server.Send(featured.bytes());
    QTRY_COMPARE(tables.size(), 2);  // whole, not joined to the dropped half
    // After the first whole record on the new connection the feed is no longer stale. There is a
    // second connection log entry but no second loss.
    QVERIFY(!feed.health().stale());
    QCOMPARE(logged.size(), 2);
    QCOMPARE(lost.size(), 1);
  }

  void WithoutReconnectionALostFeedStaysLost() {
    ManualClock clock(45000.5);
    RepeatServer server;
    MarketFeed feed(clock);
    QSignalSpy lost(&feed, &MarketFeed::ConnectionLost);
    feed.Connect("127.0.0.1", server.port());
    QTRY_COMPARE(server.connections(), 1);
    QTRY_COMPARE(feed.connection_state(), QAbstractSocket::ConnectedState);
    server.last()->disconnectFromHost();
    QTRY_COMPARE(lost.size(), 1);
    QTest::qWait(1600);  // past the first backoff step
    // There is still only one connection: without SetReconnect the feed makes no new attempt.
    QCOMPARE(server.connections(), 1);
    // A feed that does not reconnect is not reported stale after its loss.
    QVERIFY(!feed.health().stale());
  }

  void AccountSessionLogsInAgainAfterALossAndStopsWhenRefused() {
    RepeatServer server;
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = server.port();
    AccountSession session(config);
    // With reconnection on, a lost session logs in again with the last login request it sent.
    session.SetReconnect(true);
    QSignalSpy logins(&session, &AccountSession::LoginReplied);
    QSignalSpy relogged(&session, &AccountSession::Relogged);
    QSignalSpy refused(&session, &AccountSession::ReloginRefused);
    QSignalSpy failed(&session, &AccountSession::ConnectionFailed);
    session.Connect();
    QTRY_COMPARE(server.connections(), 1);
    // On connecting, the session first sends a server-list request, which is read away here.
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kAccountRecordSize));  // server list
    server.ReadLast();
    const AccountRecord login = BuildLoginRequest("demo", "demo1234", 1);
    session.Send(login);
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kAccountRecordSize));
    server.ReadLast();
    server.Send(BuildResultReply(kLoginMessage, "00"));
    QTRY_COMPARE(logins.size(), 1);
    // The "00" reply to the login is what makes the session count as logged in.
    QVERIFY(session.logged_in());

    // Lost: the same login comes back on a new connection, and nothing else.
    server.last()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 2, 5000);
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kAccountRecordSize));
    // The first record on the new connection is the earlier login request, byte for byte.
    const QByteArray again = server.ReadLast();
    QVERIFY(again == QByteArray(reinterpret_cast<const char*>(login.data()),
                                static_cast<qsizetype>(login.size())));
    server.Send(BuildResultReply(kLoginMessage, "00"));
    QTRY_COMPARE(relogged.size(), 1);
    QCOMPARE(logins.size(), 1);  // silent: the login dialog hears nothing

    // Lost again, and this time the password no longer holds.
    server.last()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(server.connections(), 3, 5000);
    QTRY_COMPARE(server.last()->bytesAvailable(), qint64(kAccountRecordSize));
    server.ReadLast();
    // A "02" reply to the repeated login stops reconnecting: ReloginRefused fires and logged_in
    // turns false.
    server.Send(BuildResultReply(kLoginMessage, "02"));
    QTRY_COMPARE(refused.size(), 1);
    QVERIFY(!session.logged_in());
    server.last()->disconnectFromHost();
    // In the 1600 ms after this close no fourth connection may come, and no ConnectionFailed may
    // be announced.
    QTest::qWait(1600);
    QCOMPARE(server.connections(), 3);  // no more attempts
    QCOMPARE(failed.size(), 0);
  }
};

}  // namespace pex

// Builds a core application without widgets and runs each private slot of SessionsTest as a test.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(pex::SessionsTest)
#include "sessions_test.moc"
