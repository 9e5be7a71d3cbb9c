// The simulator's services on loopback, as the operator and reconnecting
// clients see them: "dropall" and logging in again after a closed connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/record_reader.h"
#include "model/account/account_record.h"
#include "sim/account/account_desk.h"
#include "sim/account/account_service.h"
#include "sim/account/member_store.h"
#include "sim/account/server_directory.h"
#include "sim/app/operator_commands.h"
#include "sim/app/operator_console.h"
#include "sim/market/live_market.h"
#include "sim/market/market_feed_server.h"
#include "sim/strategy/strategy_feed_server.h"
#include "support/core_event_loop.h"

namespace pex::sim {
namespace {

using testing::WaitUntil;

// A reply's lines, or its last line, as gtest can print them.
std::string Lines(const QStringList& reply) { return reply.join(QLatin1Char('\n')).toStdString(); }
// Last gives an empty string for an empty reply, so a missing answer fails the comparison instead
// of reading from an empty list.
std::string Last(const QStringList& reply) {
  return reply.isEmpty() ? std::string() : reply.last().toStdString();
}

// Reads the two characters at offset 56 of an account record. LogInDemo requires "00" there in the
// login reply.
std::string Code(const AccountRecord& record) { return RecordReader(record).ReadText(56, 2); }

AccountRecord Login(std::string_view id, std::string_view password) {
  return BuildLoginRequest(id, password, 0);
}

// The strategy list request, built from the layout: length byte, "SIG_LIST", zeros.
QByteArray StrategyListRequest() {
  // The buffer is 31,216 bytes, the same size the strategy feed's reply is awaited in full below.
  // Byte 0 holds the text's length 8, the next eight bytes hold the text, and everything after
  // stays zero.
  QByteArray bytes(31216, '\0');
  bytes[0] = 8;
  std::memcpy(bytes.data() + 1, "SIG_LIST", 8);
  return bytes;
}

// A client of any of the services: keeps what it receives and notices the close.
class Peer {
 public:
  // Both signals are connected before connectToHost, so no early data or close can be missed. Each
  // readyRead appends everything available, so received_ holds the whole stream in arrival order.
  explicit Peer(quint16 port) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { closed_ = true; });
    socket_.connectToHost(QHostAddress::LocalHost, port);
  }

  void Write(const QByteArray& bytes) {
    // connectToHost is asynchronous, so a write first waits for the connection. If the connection
    // never comes, the ASSERT fails and returns from Write without sending.
    ASSERT_TRUE(WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; }));
    socket_.write(bytes);
    socket_.flush();
  }
  void Send(const AccountRecord& record) {
    Write(QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size())));
  }
  // abort drops the connection at once without flushing, as a client that vanishes would.
  void Close() { socket_.abort(); }

  bool WaitForBytes(qsizetype n) { return WaitUntil([&] { return received_.size() >= n; }); }
  bool WaitForAccountRecords(std::size_t n) {
    // The wait is counted in bytes: n records are n times kAccountRecordSize, so a partial record
    // never satisfies it.
    return WaitForBytes(static_cast<qsizetype>(n * kAccountRecordSize));
  }
  bool WaitClosed() { return WaitUntil([this] { return closed_; }); }
  bool WaitForText(const QString& text) {
    return WaitUntil([&] { return QString::fromUtf8(received_).contains(text); });
  }

  // The whole account records received so far.
  std::vector<AccountRecord> AccountRecords() const {
    std::vector<AccountRecord> records;
    // Only whole records are cut; a partial tail waits for more bytes. With 2.5 records' worth
    // received, this returns two.
    for (qsizetype at = 0; at + qsizetype{kAccountRecordSize} <= received_.size(); at += kAccountRecordSize) {
      const auto* data = reinterpret_cast<const std::uint8_t*>(received_.constData() + at);
      records.emplace_back(data, data + kAccountRecordSize);
    }
    return records;
  }
  const QByteArray& received() const { return received_; }

 private:
  QTcpSocket socket_;
  QByteArray received_;
  bool closed_ = false;
};

// The services the simulator runs by default, wired the way it wires them:
// the account service over the member store, and both feeds over one live
// market; each on a free port.
class SimServices : public ::testing::Test {
 protected:
  // Sockets and servers need the core application to exist before any SetUp creates them.
  static void SetUpTestSuite() { testing::CoreApp(); }

  void SetUp() override {
    // The store file lives in a new temporary directory, so each test starts from a fresh store
    // holding only the seeded demo member.
    ASSERT_TRUE(dir_.isValid());
    std::string error;
    store_ = MemberStore::Open(dir_.filePath(QStringLiteral("members.db")).toStdString(), error);
    ASSERT_NE(store_, nullptr) << error;
    SeedDemoMember(*store_);
    desk_ = std::make_unique<AccountDesk>(*store_, BuildServerDirectory(3, "127.0.0.1", "notice"));
    account_ = std::make_unique<AccountService>(*desk_);
    QString listen_error;
    // Port 0 lets the system pick a free port, which the tests read back through port().
    ASSERT_TRUE(account_->Listen(0, listen_error)) << listen_error.toStdString();

    LiveMarketOptions market;
    // The seed and start are fixed, and each 50 ms timer tick moves the market on by 30 simulated
    // seconds.
    market.seed = 5;
    market.start = EncodeDateTime({2024, 1, 15, 10, 0, 0, 0});
    market.seconds_per_tick = 30;
    market.tick_interval_ms = 50;
    live_market_ = std::make_unique<LiveMarket>(market);
    MarketFeedOptions feed;
    feed.port = 0;
    market_ = std::make_unique<MarketFeedServer>(feed, *live_market_);
    ASSERT_TRUE(market_->Start(&error)) << error;
    StrategyFeedOptions strategy;
    strategy.port = 0;
    strategy_ = std::make_unique<StrategyFeedServer>(strategy, live_market_->model());
    ASSERT_TRUE(strategy_->Start(listen_error)) << listen_error.toStdString();
    // The market starts ticking only after both feeds are listening.
    live_market_->Start();

    // The quit callback only counts its calls, so running "quit" leaves the fixture standing. The
    // market and strategy servers are passed so that commands such as dropall reach them as well.
    commands_ = std::make_unique<OperatorCommands>(*account_, *store_, [this] { ++quits_; },
                                                   market_.get(), strategy_.get());
  }

  // Logs `peer` in as the demo member and waits for the answer.
  void LogInDemo(Peer& peer, std::string_view id = "demo") {
    // Counting the records already received lets one peer log in more than once; the answer
    // awaited is the first one after them.
    const std::size_t before = peer.AccountRecords().size();
    peer.Send(Login(id, kDemoPassword));
    ASSERT_TRUE(peer.WaitForAccountRecords(before + 1));
    const AccountRecord reply = peer.AccountRecords()[before];
    ASSERT_EQ(RecognizeAccountReply(reply), AccountReply::kLogin);
    ASSERT_EQ(Code(reply), "00");
  }

  // Members are destroyed in reverse order. The commands go first, the feeds go before the live
  // market they read, the service goes before the desk and store, and the temporary directory goes
  // last.
  QTemporaryDir dir_;
  std::unique_ptr<MemberStore> store_;
  std::unique_ptr<AccountDesk> desk_;
  std::unique_ptr<AccountService> account_;
  std::unique_ptr<LiveMarket> live_market_;
  std::unique_ptr<MarketFeedServer> market_;
  std::unique_ptr<StrategyFeedServer> strategy_;
  std::unique_ptr<OperatorCommands> commands_;
  int quits_ = 0;
};

using OperatorCommandsTest = SimServices;
using AccountServiceTest = SimServices;

TEST_F(OperatorCommandsTest, DropAllClosesEveryClientAndTheServicesTakeNewOnes) {
  Peer logged_in(account_->port());
  Peer idle(account_->port());
  Peer market(static_cast<quint16>(market_->port()));
  Peer strategy(strategy_->port());
  LogInDemo(logged_in);
  ASSERT_TRUE(market.WaitForBytes(1));  // the day so far
  // Connections are accepted asynchronously, so the counts are polled. The idle peer counts as an
  // account client even though it never logs in.
  ASSERT_TRUE(WaitUntil([&] {
    return account_->client_count() == 2 && market_->client_count() == 1 &&
           strategy_->client_count() == 1;
  }));
  ASSERT_EQ(desk_->Sessions().size(), 1u);

  // The reply has one line per service, then the total: 2 + 1 + 1 = 4.
  const QStringList reply = commands_->Execute(QStringLiteral("dropall"));
  EXPECT_EQ(Lines(reply),
            "account: 2 connections closed\n"
            "market: 1 connection closed\n"
            "strategy: 1 connection closed\n"
            "ok 4 connections dropped; the services keep listening");

  // The services forget the connections and the login at once...
  EXPECT_EQ(account_->client_count(), 0);
  EXPECT_EQ(market_->client_count(), 0);
  EXPECT_EQ(strategy_->client_count(), 0);
  EXPECT_TRUE(desk_->Sessions().empty());
  EXPECT_EQ(Last(commands_->Execute(QStringLiteral("list"))), "ok 0 logged in");
  // ...and every client sees its connection end.
  for (Peer* peer : {&logged_in, &idle, &market, &strategy}) EXPECT_TRUE(peer->WaitClosed());

  // The ports still listen, and new clients are served as before.
  EXPECT_TRUE(market_->listening());
  EXPECT_TRUE(strategy_->listening());
  Peer account_again(account_->port());
  LogInDemo(account_again);
  // The new peer has received exactly one record, its own login answer.
  EXPECT_EQ(account_again.AccountRecords().size(), 1u);
  ASSERT_EQ(desk_->Sessions().size(), 1u);
  Peer market_again(static_cast<quint16>(market_->port()));
  EXPECT_TRUE(market_again.WaitForBytes(1));
  Peer strategy_again(strategy_->port());
  // The strategy feed answers the list request with one whole record of the same 31,216 bytes.
  strategy_again.Write(StrategyListRequest());
  EXPECT_TRUE(strategy_again.WaitForBytes(31216));

  // A second dropall counts only the new connections.
  EXPECT_EQ(Last(commands_->Execute(QStringLiteral("dropall"))),
            "ok 3 connections dropped; the services keep listening");
  // Only the account peer is waited on; its close shows the second drop still reaches clients of
  // the services that kept listening.
  EXPECT_TRUE(account_again.WaitClosed());
}

TEST_F(OperatorCommandsTest, DropAllReplies) {
  Peer idle(account_->port());
  ASSERT_TRUE(WaitUntil([&] { return account_->client_count() == 1; }));
  // This instance is given no market or strategy server, so it reports both as "not running".
  OperatorCommands account_only(*account_, *store_, [] {});

  struct Case {
    OperatorCommands* commands;
    const char* line;
    QStringList reply;
  };
  // The cases run in order and share the idle client. The usage error must leave that client
  // connected, so the case-insensitive "DropAll" closes exactly one connection and the padded line
  // then finds none.
  const Case cases[] = {
      {commands_.get(), "dropall now", {"error usage: dropall (it takes no argument)"}},
      {&account_only, "DropAll",
       {"account: 1 connection closed", "market: not running", "strategy: not running",
        "ok 1 connection dropped; the services keep listening"}},
      {commands_.get(), "  dropall  ",
       {"account: 0 connections closed", "market: 0 connections closed",
        "strategy: 0 connections closed", "ok 0 connections dropped; the services keep listening"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Lines(c.commands->Execute(QString::fromUtf8(c.line))), Lines(c.reply));
  }
  EXPECT_TRUE(idle.WaitClosed());
}

TEST_F(OperatorCommandsTest, DropAllOnTheControlPortKeepsTheOperatorsConnection) {
  // The control port takes text commands one per line and runs them through the same
  // OperatorCommands.
  ControlServer control(*commands_);
  QString error;
  ASSERT_TRUE(control.Listen(0, error)) << error.toStdString();
  Peer client(account_->port());
  ASSERT_TRUE(WaitUntil([&] { return account_->client_count() == 1; }));

  Peer operator_connection(control.port());
  // Two commands arrive in one write, so the server must split them at the newline. The reply from
  // list comes after the reply from dropall, so waiting for "ok 0 logged in" covers both.
  operator_connection.Write("dropall\nlist\n");
  ASSERT_TRUE(operator_connection.WaitForText(QStringLiteral("ok 0 logged in\n")))
      << operator_connection.received().toStdString();
  // Only the account client is counted, because the operator's control connection belongs to none
  // of the services that dropall closes.
  EXPECT_TRUE(operator_connection.received().contains("ok 1 connection dropped"));
  EXPECT_TRUE(client.WaitClosed());
  // The same connection takes further commands.
  operator_connection.Write("dropall\n");
  EXPECT_TRUE(operator_connection.WaitForText(QStringLiteral("ok 0 connections dropped")));
}

// The section of the man page that lists the operator commands.
QString ManPageCommands() {
  // KIVOPEX_MAN_DIR is a string literal from the build, joined to the file name. A missing page or
  // section gives an empty result, which the test below rejects.
  QFile file(QStringLiteral(KIVOPEX_MAN_DIR "/kivopex-sim.1"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString page = QString::fromUtf8(file.readAll());
  const qsizetype from = page.indexOf(QStringLiteral(".SH OPERATOR COMMANDS"));
  if (from < 0) return {};
  // The section runs from its heading up to the next line that opens another ".SH " section.
  return page.mid(from, page.indexOf(QStringLiteral("\n.SH "), from + 1) - from);
}

TEST_F(OperatorCommandsTest, EveryCommandInHelpIsKnownAndInTheManPage) {
  const QString man = ManPageCommands();
  ASSERT_FALSE(man.isEmpty());
  QStringList names;
  // Each help line except the closing "ok" begins with a command name, taken as the text before
  // the first blank.
  for (const QString& line : commands_->Execute(QStringLiteral("help"))) {
    if (line == QStringLiteral("ok")) continue;
    names << line.section(QLatin1Char(' '), 0, 0);
  }
  ASSERT_TRUE(names.contains(QStringLiteral("dropall"))) << names.join(' ').toStdString();
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    // Without its argument a command may refuse, but it is not unknown.
    const QStringList reply = commands_->Execute(name);
    ASSERT_FALSE(reply.isEmpty());
    EXPECT_FALSE(reply.last().startsWith(QStringLiteral("error unknown command")));
    // A command without arguments shows as ".B name" alone on its line; one with arguments shows
    // as ".BI name " followed by them.
    EXPECT_TRUE(man.contains(QStringLiteral(".B ") + name + QLatin1Char('\n')) ||
                man.contains(QStringLiteral(".BI ") + name + QLatin1Char(' ')));
  }
  EXPECT_EQ(quits_, 1);  // "quit" ran once, through the callback alone
}

TEST_F(AccountServiceTest, LoggingInAgainForcesOutOnlyAConnectionThatIsStillOpen) {
  struct Case {
    const char* what;
    bool first_closes;
  };
  // Both cases share one fixture, and the DropClients call at the end of each leaves no clients or
  // sessions for the next.
  const Case cases[] = {
      {"the first connection has closed", true},
      {"the first connection is still open", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Peer first(account_->port());
    LogInDemo(first);
    if (c.first_closes) {
      first.Close();
      // Waiting for the count to reach zero makes sure the service has seen the close before the
      // second login.
      ASSERT_TRUE(WaitUntil([&] { return account_->client_count() == 0; }));
      EXPECT_TRUE(desk_->Sessions().empty());
    }

    Peer second(account_->port());
    // Logging in as "DEMO" meets the existing "demo" login, and the session kept is named "demo",
    // as checked below.
    LogInDemo(second, "DEMO");
    if (c.first_closes) {
      EXPECT_EQ(account_->client_count(), 1);
    } else {
      // When the first connection is still open, it receives a second record marking it as forced
      // out by the duplicate login.
      ASSERT_TRUE(first.WaitForAccountRecords(2));
      EXPECT_EQ(RecognizeAccountReply(first.AccountRecords()[1]), AccountReply::kForcedDuplicate);
    }
    EXPECT_EQ(second.AccountRecords().size(), 1u);  // nothing but the login's answer

    // Only the new login counts: the operator sees one and reaches one.
    const std::vector<Session> sessions = desk_->Sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].user_id, "demo");
    EXPECT_EQ(Last(commands_->Execute(QStringLiteral("list"))), "ok 1 logged in");
    // ForceOut returns the number of connections it reached: one, the second peer, which then
    // receives a kForcedOut record.
    EXPECT_EQ(account_->ForceOut(QStringLiteral("demo")), 1);
    ASSERT_TRUE(second.WaitForAccountRecords(2));
    EXPECT_EQ(RecognizeAccountReply(second.AccountRecords()[1]), AccountReply::kForcedOut);

    account_->DropClients();
  }
}

}  // namespace
}  // namespace pex::sim
