// The three sessions on their own: no window, no QtWidgets, only a core
// application and loopback peers.
#include <QCoreApplication>
#include <QSignalSpy>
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

Q_DECLARE_METATYPE(pex::MarketTable)
Q_DECLARE_METATYPE(pex::AccountReply)

namespace pex {
namespace {

using testing::FakePeer;

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> record) {
  return {record.begin(), record.end()};
}

SignalRow HeldRow(std::int32_t average_price) {
  SignalRow row;
  row.code = ShortString::Of("A005930");
  row.name = Utf8ToCp949("삼성전자");
  row.average_price = average_price;
  row.entry_price = average_price;
  return row;
}

}  // namespace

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
    stream.insert(stream.end(), forced_out.begin(), forced_out.begin() + 100);
    peer.Send(stream);
    QTRY_COMPARE(logins.size(), 1);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(forced.size(), 0);
    QCOMPARE(session.server_list_record(), BuildServerListReply(list));
    peer.Send(std::vector<std::uint8_t>(forced_out.begin() + 100, forced_out.end()));
    QTRY_COMPARE(forced.size(), 1);
    QCOMPARE(forced[0][0].value<AccountReply>(), AccountReply::kForcedOut);
    QCOMPARE(maintenance.size(), 0);

    // A request goes out whole.
    session.Send(BuildLoginRequest("demo", "demo1234", 0));
    QTRY_COMPARE(peer.Received().size(), qsizetype(2 * kAccountRecordSize));
  }

  void AccountSessionReportsAnUnreachableService() {
    ClientConfig config = ClientConfig::Defaults();
    {
      FakePeer closed;  // a free port, free again once the peer is gone
      config.account_port = closed.port();
    }
    AccountSession session(config);
    QSignalSpy failed(&session, &AccountSession::ConnectionFailed);
    session.Connect();
    QTRY_COMPARE(failed.size(), 1);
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
    std::vector<std::uint8_t> stream = Bytes(WriteSignalRecord(kTagToday, flat).bytes());
    for (const MarketRecord& r : {WriteSignalRecord(kTagToday, entered),
                                  WriteThemeRecord(theme_rows),
                                  WriteSignalRecord(kTagFeatured, flat)}) {
      stream.insert(stream.end(), r.bytes().begin(), r.bytes().end());
    }
    peer.Send(stream);
    QTRY_COMPARE(tables.size(), 3);
    QCOMPARE(tables[0][0].value<MarketTable>(), MarketTable::kToday);
    QCOMPARE(tables[1][0].value<MarketTable>(), MarketTable::kToday);
    QCOMPARE(tables[2][0].value<MarketTable>(), MarketTable::kFeatured);
    QCOMPARE(themes.size(), 1);
    QCOMPARE(positions.size(), 1);  // the entry between the two today lists
    QCOMPARE(feed.event_log().lines().size(), std::size_t{1});
    QVERIFY(feed.tables().Get(MarketTable::kToday).current == WriteSignalRecord(kTagToday, entered));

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
    StrategyFeed feed;
    QSignalSpy records(&feed, &StrategyFeed::RecordReceived);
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
    peer.Send(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 1000));
    QTest::qWait(50);
    QCOMPARE(records.size(), 0);
    peer.Send(std::vector<std::uint8_t>(bytes.begin() + 1000, bytes.end()));
    QTRY_COMPARE(records.size(), 1);
    QVERIFY(records[0][0].value<StrategyRecord>() == list);

    feed.RequestStrategy(1);
    const StrategyRequest request = WriteStrategyRequest(1);
    QTRY_COMPARE(peer.Received().size(),
                 qsizetype(kStrategyRecordSize + request.bytes().size()));
    QVERIFY(peer.Received().endsWith(QByteArray(
        reinterpret_cast<const char*>(request.bytes().data()),
        static_cast<qsizetype>(request.bytes().size()))));
  }
};

}  // namespace pex

QTEST_GUILESS_MAIN(pex::SessionsTest)
#include "sessions_test.moc"
