// End-to-end checks of kivopex-sim: the built program is started on free
// ports with a data folder of its own, and this test talks to it over
// 127.0.0.1 like any client would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "model/account/account_record.h"
#include "model/market/market_record.h"
#include "model/market/market_rows.h"
#include "model/strategy/strategy_record.h"
#include "model/strategy/strategy_record_writer.h"
#include "model/strategy/strategy_rows.h"
#include "core/cp949.h"
#include "core/record_reader.h"

namespace pex {
namespace {

// Path of the simulator program, set once in main from the --sim argument before any test runs;
// every Sim and the port-clash test start the program at this path.
QString g_sim_path;

// Failure guards only: nothing here measures how long anything takes.
constexpr int kTimeoutMs = 15000;

// The two characters read as text at offset 56 of an account record; the tests compare them with
// result codes such as "00", "01" and "02".
std::string Code(const AccountRecord& record) { return RecordReader(record).ReadText(56, 2); }

// One running kivopex-sim. Stopped (and waited for) when it goes out of scope.
class Sim {
 public:
  // Ends a simulator that is still running: it is first asked to stop with terminate, and only if
  // it has not finished within five seconds is it killed and waited for again. A simulator that
  // has already exited, as after the quit command, is left alone.
  ~Sim() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  // Starts the simulator on free ports with `data_dir` and `extra` options and
  // reads back the ports it prints.
  bool Start(const QString& data_dir, const QStringList& extra = {}) {
    // Every port is 0, so the system hands the simulator free ones and the simulator reports them
    // on standard output; repeated runs therefore never need fixed ports.
    QStringList args = {"--account-port", "0", "--web-port", "0", "--control-port", "0",
                        "--market-port", "0", "--strategy-port", "0",
                        "--data-dir", data_dir, "--exit-after", "180"};
    // Options for a single test go after these defaults, so a test can add flags such as --servers
    // or --seed.
    args << extra;
    process_.start(g_sim_path, args);
    if (!process_.waitForStarted(kTimeoutMs)) return false;
    // One deadline covers reading all the port lines, not each line on its own.
    QDeadlineTimer deadline(kTimeoutMs);
    static const QRegularExpression kListening(QStringLiteral("^(\\w+) 127\\.0\\.0\\.1:(\\d+)$"));
    // The loop ends as soon as the account, web and control ports are known, so the market and
    // strategy ports are set only from lines read before then; tests that need them check that
    // they are not 0.
    while (account_port == 0 || web_port == 0 || control_port == 0) {
      const std::optional<QString> line = ReadStdoutLine(deadline);
      // If no line arrives before the deadline, or the process has stopped, the whole start fails.
      if (!line) return false;
      const QRegularExpressionMatch m = kListening.match(*line);
      if (!m.hasMatch()) continue;
      const auto port = static_cast<quint16>(m.captured(2).toUInt());
      if (m.captured(1) == QStringLiteral("account")) account_port = port;
      if (m.captured(1) == QStringLiteral("web")) web_port = port;
      if (m.captured(1) == QStringLiteral("control")) control_port = port;
      if (m.captured(1) == QStringLiteral("market")) market_port = port;
      if (m.captured(1) == QStringLiteral("strategy")) strategy_port = port;
    }
    return true;
  }

  // Returns one line of standard output with its line ending trimmed, or nullopt once the deadline
  // passes or the process stops without a whole line buffered. Lines not yet taken stay buffered
  // for the next call, as in the standard-input test, which reads a command's answer after Start
  // has read the port lines.
  std::optional<QString> ReadStdoutLine(const QDeadlineTimer& deadline) {
    while (!process_.canReadLine()) {
      if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return std::nullopt;
      // Waits at most 200 ms at a time, so the deadline and the process state are checked again
      // even when nothing arrives.
      process_.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200)));
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
  }

  // Everything the simulator has logged so far, after waiting until the log
  // matches `pattern` (or the time-out). Returns the first capture group.
  QString WaitForLog(const QString& pattern) {
    // log_ keeps growing across calls and the pattern is matched against all of it, so a match can
    // come from text logged before this call. The group returned is the last captured one, which
    // for a pattern with one group is that group. An empty string means a time-out or a simulator
    // that has exited.
    const QRegularExpression re(pattern);
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired()) {
      log_ += QString::fromUtf8(process_.readAllStandardError());
      const QRegularExpressionMatch m = re.match(log_);
      if (m.hasMatch()) return m.captured(m.lastCapturedIndex());
      // Standard error has just been read once more above, so after an exit nothing further can
      // come.
      if (process_.state() == QProcess::NotRunning) break;
      process_.waitForReadyRead(100);
    }
    return QString();
  }

  // Lets tests write to the simulator's standard input, wait for it to exit and read its exit
  // code.
  QProcess& process() { return process_; }

  // Set by Start; 0 means the simulator printed no port for that service before Start returned.
  quint16 account_port = 0;
  quint16 web_port = 0;
  quint16 control_port = 0;
  quint16 market_port = 0;  // printed before the control port
  quint16 strategy_port = 0;

 private:
  QProcess process_;
  // Standard error gathered so far by WaitForLog.
  QString log_;
};

// A client of the account service, reading whole 570-byte records.
class AccountClient {
 public:
  // Connects synchronously; returns false when nothing accepts the connection within the time-out.
  bool Connect(quint16 port) {
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket_.waitForConnected(kTimeoutMs);
  }

  void Send(const AccountRecord& record) { SendBytes(record, 0, record.size()); }

  // Sends `count` bytes starting at offset `from` of the record, so a test can split one record
  // over several writes. It waits until the bytes are written before returning.
  void SendBytes(const AccountRecord& record, std::size_t from, std::size_t count) {
    socket_.write(reinterpret_cast<const char*>(record.data() + from), static_cast<qint64>(count));
    socket_.waitForBytesWritten(kTimeoutMs);
  }

  // The next record, or nullopt when none arrives (or the connection closes).
  std::optional<AccountRecord> Receive() {
    QDeadlineTimer deadline(kTimeoutMs);
    // Takes nothing until a whole record is buffered and then takes exactly one, so a second
    // record from the same write stays for the next Receive. If the connection closes with only
    // part of a record buffered, the result is nullopt.
    while (socket_.bytesAvailable() < static_cast<qint64>(kAccountRecordSize)) {
      if (deadline.hasExpired() || socket_.state() != QAbstractSocket::ConnectedState) {
        return std::nullopt;
      }
      // Waits in steps of at most 500 ms, so the deadline and the connection state are checked
      // again.
      socket_.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 500)));
    }
    const QByteArray bytes = socket_.read(kAccountRecordSize);
    return AccountRecord(bytes.begin(), bytes.end());
  }

  // The result code of the reply to a login with `id` and `password`.
  std::string Login(std::string_view id, std::string_view password) {
    // The id and password are converted from UTF-8 to CP949 before they go into the request.
    Send(BuildLoginRequest(Utf8ToCp949(id), Utf8ToCp949(password), 0));
    const std::optional<AccountRecord> reply = Receive();
    // Failures come back as readable strings in place of a code, so an EXPECT_EQ against "00"
    // shows what went wrong.
    if (!reply) return "no reply";
    if (RecognizeAccountReply(*reply) != AccountReply::kLogin) return "not a login reply";
    return Code(*reply);
  }

  QTcpSocket& socket() { return socket_; }

 private:
  QTcpSocket socket_;
};

// A connection to the control port: one command, its reply lines.
QStringList Control(quint16 port, const QString& command) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  if (!socket.waitForConnected(kTimeoutMs)) return {QStringLiteral("no connection")};
  // The command goes out as a single line ending in a newline.
  socket.write((command + QLatin1Char('\n')).toUtf8());
  QStringList lines;
  QDeadlineTimer deadline(kTimeoutMs);
  while (!deadline.hasExpired()) {
    // Every buffered line is taken. Lines before the final one are kept in the result: for "list"
    // with one member logged in, the result is one session line and then "ok 1 logged in".
    while (socket.canReadLine()) {
      lines << QString::fromUtf8(socket.readLine()).trimmed();
      if (lines.last().startsWith(QStringLiteral("ok")) ||
          lines.last().startsWith(QStringLiteral("error"))) {
        return lines;
      }
    }
    socket.waitForReadyRead(200);
  }
  // A time-out is added as an extra last line, so a comparison with the expected reply fails and
  // still shows the lines that did arrive.
  lines << QStringLiteral("no reply");
  return lines;
}

// A raw HTTP exchange: the whole response up to the server's close.
QByteArray HttpExchange(quint16 port, const QByteArray& request) {
  // The response counts as complete only when the server closes the connection, because nothing
  // here reads Content-Length.
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), port);
  // An empty response means that the connection could not be made.
  if (!socket.waitForConnected(kTimeoutMs)) return {};
  socket.write(request);
  QByteArray response;
  QDeadlineTimer deadline(kTimeoutMs);
  while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
    socket.waitForReadyRead(200);
    response += socket.readAll();
  }
  // A last readAll picks up bytes that arrived together with the close.
  return response + socket.readAll();
}

// `count` whole records of `size` bytes from `socket`; fewer if they do not come.
std::vector<QByteArray> ReadRecords(QTcpSocket& socket, qsizetype size, int count) {
  QByteArray bytes;
  QDeadlineTimer deadline(kTimeoutMs);
  while (bytes.size() < size * count && !deadline.hasExpired()) {
    if (socket.bytesAvailable() == 0) socket.waitForReadyRead(200);
    // Reads no more than the bytes still missing, so records after the first `count` stay in the
    // socket for a later call. The market test reads six records and then the next four in this
    // way.
    bytes += socket.read(size * count - bytes.size());
  }
  std::vector<QByteArray> records;
  // Only whole records are returned: with size 100 and count 3, receiving 250 bytes gives two
  // records, and the last 50 bytes are dropped.
  for (qsizetype at = 0; at + size <= bytes.size(); at += size) records.push_back(bytes.mid(at, size));
  return records;
}

// Turns received bytes into a record of the given type through its FromBytes, viewing the
// QByteArray's data as unsigned bytes.
template <typename Record>
Record RecordOf(const QByteArray& bytes) {
  return Record::FromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}

// Sends the whole byte image of a record of any type that has a bytes() member, then waits until
// it is written.
template <typename Record>
void Write(QTcpSocket& socket, const Record& record) {
  const auto bytes = record.bytes();
  socket.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  socket.waitForBytesWritten(kTimeoutMs);
}

// The request carries no body and no Connection header; HttpExchange returns once the server
// closes the connection.
QByteArray Get(quint16 port, const char* path) {
  return HttpExchange(port, QByteArray("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// Each test gets its own temporary folder, removed together with the fixture, so no two tests
// share simulator data.
class SimE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  // The sim-data subfolder is only named here, not created. The persistence test passes the same
  // path to two runs, so the second run finds what the first one stored.
  QString DataDir() const { return dir_.filePath(QStringLiteral("sim-data")); }

  QTemporaryDir dir_;
};

TEST_F(SimE2eTest, ServerListAndLoginResults) {
  Sim sim;
  // --servers 4 must give exactly four server names, and the notice text must come back unchanged
  // after its round trip through CP949.
  ASSERT_TRUE(sim.Start(DataDir(), {"--servers", "4", "--notice", "오늘은 점검이 없습니다."}));
  AccountClient client;
  ASSERT_TRUE(client.Connect(sim.account_port));

  client.Send(BuildServerListRequest());
  const std::optional<AccountRecord> list_record = client.Receive();
  ASSERT_TRUE(list_record.has_value());
  ASSERT_EQ(RecognizeAccountReply(*list_record), AccountReply::kServerList);
  const ServerList list = DecodeServerList(*list_record);
  const std::vector<std::string> names = PresentServerNames(list);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(Cp949ToUtf8(names[3]), "KIVO 4서버");
  // Every listed server address is the loopback address that the simulator runs on.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.addresses[i], "127.0.0.1");
  EXPECT_EQ(Cp949ToUtf8(list.notice), "오늘은 점검이 없습니다.");

  // Expected results: "02" for a known id with a wrong password, "01" for an unknown id and "00"
  // for a correct login.
  EXPECT_EQ(client.Login("demo", "wrong-password"), "02");
  EXPECT_EQ(client.Login("nobody", "demo1234"), "01");
  EXPECT_EQ(client.Login("demo", "demo1234"), "00");
}

TEST_F(SimE2eTest, RecordsArriveInPiecesOrTogether) {
  Sim sim;
  ASSERT_TRUE(sim.Start(DataDir()));
  AccountClient client;
  ASSERT_TRUE(client.Connect(sim.account_port));

  // One record in three writes.
  const AccountRecord login = BuildLoginRequest("demo", "demo1234", 1);
  // The three writes carry 10 bytes, 300 bytes and the remaining kAccountRecordSize − 310 bytes,
  // which together make exactly one record. The simulator must join them before it answers.
  client.SendBytes(login, 0, 10);
  client.SendBytes(login, 10, 300);
  client.SendBytes(login, 310, kAccountRecordSize - 310);
  std::optional<AccountRecord> reply = client.Receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(RecognizeAccountReply(*reply), AccountReply::kLogin);
  EXPECT_EQ(Code(*reply), "00");

  // Two records in one write, answered in order.
  AccountRecord both = BuildServerListRequest();
  const AccountRecord wrong = BuildLoginRequest("demo", "nope1", 0);
  // The login request is appended to the server-list request, so both go out as one write of two
  // records.
  both.insert(both.end(), wrong.begin(), wrong.end());
  client.Send(both);
  reply = client.Receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(RecognizeAccountReply(*reply), AccountReply::kServerList);
  reply = client.Receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(RecognizeAccountReply(*reply), AccountReply::kLogin);
  // The second reply answers the login with the wrong password "nope1", hence "02".
  EXPECT_EQ(Code(*reply), "02");
}

TEST_F(SimE2eTest, SecondLoginForcesTheFirstClientOut) {
  Sim sim;
  ASSERT_TRUE(sim.Start(DataDir()));
  AccountClient first, second;
  ASSERT_TRUE(first.Connect(sim.account_port));
  ASSERT_TRUE(second.Connect(sim.account_port));
  // The first client logs in before the second one, so the first is the one pushed out.
  ASSERT_EQ(first.Login("demo", "demo1234"), "00");

  EXPECT_EQ(second.Login("demo", "demo1234"), "00");
  // The pushed-out client receives a duplicate-login record that does not answer any request of
  // its own.
  const std::optional<AccountRecord> kicked = first.Receive();
  ASSERT_TRUE(kicked.has_value());
  EXPECT_EQ(RecognizeAccountReply(*kicked), AccountReply::kForcedDuplicate);

  const QStringList list = Control(sim.control_port, QStringLiteral("list"));
  ASSERT_EQ(list.size(), 2);
  // The list line names the member, server 0 and the client's address. The client's port changes
  // from run to run, hence the prefix check.
  EXPECT_TRUE(list[0].startsWith(QStringLiteral("session demo server 0 from 127.0.0.1:")));
  EXPECT_EQ(list[1], QStringLiteral("ok 1 logged in"));
}

TEST_F(SimE2eTest, OperatorForcesAMemberOutByControlPortAndByStandardInput) {
  Sim sim;
  ASSERT_TRUE(sim.Start(DataDir()));
  AccountClient client;
  ASSERT_TRUE(client.Connect(sim.account_port));
  ASSERT_EQ(client.Login("demo", "demo1234"), "00");

  // The control port answers with the number of connections the command reached.
  EXPECT_EQ(Control(sim.control_port, QStringLiteral("forceout demo")),
            QStringList{QStringLiteral("ok FORCEOUT sent to 1 connection of demo")});
  std::optional<AccountRecord> record = client.Receive();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(RecognizeAccountReply(*record), AccountReply::kForcedOut);
  // A second forceout fails because the first one has already ended the member's session.
  EXPECT_EQ(Control(sim.control_port, QStringLiteral("forceout demo")),
            QStringList{QStringLiteral("error demo is not logged in")});

  // The same through the simulator's standard input.
  ASSERT_EQ(client.Login("demo", "demo1234"), "00");
  // The same command is written to standard input, and its answer comes on standard output rather
  // than over a control connection.
  sim.process().write("forceout demo\n");
  ASSERT_TRUE(sim.process().waitForBytesWritten(kTimeoutMs));
  record = client.Receive();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(RecognizeAccountReply(*record), AccountReply::kForcedOut);
  const std::optional<QString> reply = sim.ReadStdoutLine(QDeadlineTimer(kTimeoutMs));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, QStringLiteral("ok FORCEOUT sent to 1 connection of demo"));
}

TEST_F(SimE2eTest, RegisteredMemberLogsInChangesPasswordAndIsKeptAcrossRestarts) {
  {
    Sim sim;
    ASSERT_TRUE(sim.Start(DataDir()));
    AccountClient client;
    ASSERT_TRUE(client.Connect(sim.account_port));
    // The phone number given at entry is also the number in the SMS line that is matched in the
    // log below.
    client.Send(BuildEntryRequest("kimcs", Utf8ToCp949("김철수"), "01098765432"));
    std::optional<AccountRecord> reply = client.Receive();
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(RecognizeAccountReply(*reply), AccountReply::kEntry);
    ASSERT_EQ(Code(*reply), "00");

    // The temporary password that would go by SMS is in the log.
    const QString temporary =
        sim.WaitForLog(QStringLiteral("SMS to 010-9876-5432: .*임시 비밀번호는 (\\S+) 입니다"));
    // An empty capture means the SMS line did not appear before the time-out.
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_EQ(client.Login("kimcs", temporary.toStdString()), "00");

    // The new password comes before the temporary one. The restarted simulator accepting
    // "myown123" below shows that the change was kept.
    client.Send(BuildChangePasswordRequest("kimcs", "myown123", temporary.toStdString()));
    reply = client.Receive();
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(RecognizeAccountReply(*reply), AccountReply::kChangePassword);
    EXPECT_EQ(Code(*reply), "00");

    // Stopping through the control port, not the destructor, lets the test check for a normal exit
    // with code 0. The destructor then finds the process already stopped and does nothing.
    EXPECT_EQ(Control(sim.control_port, QStringLiteral("quit")),
              QStringList{QStringLiteral("ok stopping")});
    ASSERT_TRUE(sim.process().waitForFinished(kTimeoutMs));
    EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process().exitCode(), 0);
  }
  // A second simulator on the same data folder must still know both the changed password and the
  // registered phone number.
  Sim sim;
  ASSERT_TRUE(sim.Start(DataDir()));
  AccountClient client;
  ASSERT_TRUE(client.Connect(sim.account_port));
  EXPECT_EQ(client.Login("kimcs", "myown123"), "00");
  client.Send(BuildEntryRequest("parkyh", Utf8ToCp949("박영희"), "01098765432"));
  const std::optional<AccountRecord> reply = client.Receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(Code(*reply), "02");  // the phone number is still registered
}

TEST_F(SimE2eTest, WebServerServesTheSiteAndRefusesTheRest) {
  Sim sim;
  // The version file is served with the text given by --version-file-version.
  ASSERT_TRUE(sim.Start(DataDir(), {"--version-file-version", "3.9"}));

  const QByteArray version = Get(sim.web_port, "/exe/VersionInfo.txt");
  ASSERT_TRUE(version.startsWith("HTTP/1.1 200 OK\r\n")) << version.toStdString();
  // "3.9" followed by CRLF is 5 bytes, so the Content-Length is 5, and the body follows the blank
  // line that ends the headers.
  EXPECT_TRUE(version.contains("\r\nContent-Length: 5\r\n")) << version.toStdString();
  EXPECT_TRUE(version.endsWith("\r\n\r\n3.9\r\n")) << version.toStdString();

  const QByteArray missing = Get(sim.web_port, "/exe/NoSuchFile.txt");
  EXPECT_TRUE(missing.startsWith("HTTP/1.1 404 Not Found\r\n")) << missing.toStdString();
  // A POST to an existing file is refused with 405. A line that is not an HTTP request gets 400.
  const QByteArray post =
      HttpExchange(sim.web_port, "POST /exe/VersionInfo.txt HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
  EXPECT_TRUE(post.startsWith("HTTP/1.1 405 ")) << post.toStdString();
  const QByteArray garbage = HttpExchange(sim.web_port, "HELLO\r\n\r\n");
  EXPECT_TRUE(garbage.startsWith("HTTP/1.1 400 ")) << garbage.toStdString();

  // Qt's own HTTP client, as the Kivo Pex client uses it, gets the manual whole.
  QNetworkAccessManager manager;
  QNetworkReply* reply = manager.get(QNetworkRequest(
      QUrl(QStringLiteral("http://127.0.0.1:%1/manual/KivoPex_Manual.pdf").arg(sim.web_port))));
  // The local event loop runs until the reply finishes or the time-out fires, whichever comes
  // first. isFinished below tells the two cases apart.
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(reply->isFinished());
  EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
  EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
            QStringLiteral("application/pdf"));
  const QByteArray pdf = reply->readAll();
  // The body must be a whole PDF, from its "%PDF-" header to its final "%%EOF" line.
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
  reply->deleteLater();
}

TEST_F(SimE2eTest, WebFaultsAnswerWithTheChosenStatusAfterTheDelay) {
  Sim sim;
  // Every web request gets status 503, sent after a 300 ms delay.
  ASSERT_TRUE(sim.Start(DataDir(), {"--web-status", "503", "--web-delay-ms", "300"}));
  const QByteArray response = Get(sim.web_port, "/exe/VersionInfo.txt");
  EXPECT_TRUE(response.startsWith("HTTP/1.1 503 Service Unavailable\r\n")) << response.toStdString();
  EXPECT_FALSE(response.contains("3.7"));
}

TEST_F(SimE2eTest, DroppedConnectionsGetNoRecord) {
  Sim sim;
  // With --account-drop-connections the simulator accepts the connection but sends back no record.
  ASSERT_TRUE(sim.Start(DataDir(), {"--account-drop-connections"}));
  AccountClient client;
  ASSERT_TRUE(client.Connect(sim.account_port));
  client.Send(BuildServerListRequest());
  EXPECT_FALSE(client.Receive().has_value());
  // Checking the socket state shows that the connection was really closed, not merely silent until
  // the time-out.
  EXPECT_NE(client.socket().state(), QAbstractSocket::ConnectedState);
}

// Both feeds quote the simulator's one market: after a tick of the market,
// and before the next (ten minutes of trading every five seconds here), a
// stock on the market feed's lists and in a strategy result has the same
// price and trading value in both.
TEST_F(SimE2eTest, MarketAndStrategyFeedsQuoteTheSamePrices) {
  Sim sim;
  ASSERT_TRUE(sim.Start(DataDir(), {"--seed", "5", "--market-start", "11:00", "--speed", "600",
                                    "--market-tick-ms", "5000"}));
  // The market and strategy ports are set only when printed before the control port, so they are
  // checked before use.
  ASSERT_NE(sim.market_port, 0);
  ASSERT_NE(sim.strategy_port, 0);

  // On connecting: the history, the themes and the four lists; on the first
  // tick the four lists again, ten minutes later.
  QTcpSocket market;
  market.connectToHost(QStringLiteral("127.0.0.1"), sim.market_port);
  ASSERT_TRUE(market.waitForConnected(kTimeoutMs));
  // Six records arrive on connecting. Indexes 2 to 5 are the four lists that the first tick sends
  // again.
  const std::vector<QByteArray> day = ReadRecords(market, kMarketRecordSize, 6);
  ASSERT_EQ(day.size(), 6u);
  const std::vector<QByteArray> tick = ReadRecords(market, kMarketRecordSize, 4);
  ASSERT_EQ(tick.size(), 4u);
  std::map<std::string, SignalRow> listed;
  bool moved = false;
  for (std::size_t i = 0; i < tick.size(); ++i) {
    // At least one of the four lists after the tick must differ from its state on connecting.
    // Otherwise the comparison below could pass on prices that no tick has changed.
    moved = moved || tick[i] != day[2 + i];
    // Rows from all four lists go into one map keyed by stock code. A code found on several lists
    // keeps the row from the last of them.
    for (const SignalRow& row : DecodeSignalRows(RecordOf<MarketRecord>(tick[i]))) listed[row.code.text] = row;
  }
  ASSERT_TRUE(moved) << "the tick moved the market on";
  ASSERT_FALSE(listed.empty());

  QTcpSocket strategy;
  strategy.connectToHost(QStringLiteral("127.0.0.1"), sim.strategy_port);
  ASSERT_TRUE(strategy.waitForConnected(kTimeoutMs));
  Write(strategy, WriteStrategyListRequest());
  const std::vector<QByteArray> list = ReadRecords(strategy, kStrategyRecordSize, 1);
  ASSERT_EQ(list.size(), 1u);
  // The number of items in the strategy list sets how many strategies can be asked for, by index 0
  // up to that count − 1.
  const int strategies = static_cast<int>(StrategyChooserItems(RecordOf<StrategyRecord>(list[0])).size());
  ASSERT_GT(strategies, 0);
  // All requests are sent before any result is read, and then every result is read in one go.
  for (int i = 0; i < strategies; ++i) Write(strategy, WriteStrategyRequest(i));
  const std::vector<QByteArray> results = ReadRecords(strategy, kStrategyRecordSize, strategies);
  ASSERT_EQ(results.size(), static_cast<std::size_t>(strategies));

  int compared = 0;
  for (const QByteArray& result : results) {
    for (const StrategyResultRow& row : DecodeStrategyResultRows(RecordOf<StrategyRecord>(result))) {
      const auto same = listed.find(row.code.text);
      // Stocks that are on none of the market lists are skipped, so only codes found in both feeds
      // are compared.
      if (same == listed.end()) continue;
      EXPECT_EQ(row.price, same->second.price) << row.code.text;
      EXPECT_EQ(row.trading_value, same->second.trading_value) << row.code.text;
      ++compared;
    }
  }
  // More than ten comparisons are required, so the test cannot pass on a handful of matches.
  EXPECT_GT(compared, 10);
}

TEST_F(SimE2eTest, PortInUseStopsTheSimulatorWithAMessage) {
  Sim first;
  ASSERT_TRUE(first.Start(DataDir()));
  QProcess second;
  // The second run asks for the account port the first run is already listening on, and it gets a
  // data folder of its own, so only the port clashes.
  second.start(g_sim_path, {"--account-port", QString::number(first.account_port), "--web-port",
                            "0", "--market-port", "0", "--strategy-port", "0", "--data-dir",
                            dir_.filePath(QStringLiteral("other"))});
  ASSERT_TRUE(second.waitForFinished(kTimeoutMs));
  // It must stop on its own with exit code 1 and write "cannot listen" to standard error.
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(second.readAllStandardError().contains("cannot listen"));
}

}  // namespace
}  // namespace pex

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The application object is created after Google Test has taken its own flags out of argc and
  // argv. The QProcess, socket and QNetworkAccessManager uses in the tests run under it.
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--sim"));
  // Without --sim followed by a path, the run prints its usage and ends with exit code 2 before
  // any test starts.
  if (at < 0 || at + 1 >= args.size()) {
    std::fprintf(stderr, "usage: %s --sim <path of kivopex-sim>\n", argv[0]);
    return 2;
  }
  pex::g_sim_path = args[at + 1];
  return RUN_ALL_TESTS();
}
