/*
 * Serves the market feed on 127.0.0.1. Each client either replays a loaded scenario piece by piece
 * on a timer, or gets the day so far and then fresh lists on every market tick. A client's
 * theme-stock requests are answered from the scenario or from the model. The fault mode acts in
 * several places. ApplyMarketFault and garbage records act in Send, and the RecordSender acts for
 * drip, burst and cut. Refuse and silent are handled in Start and on connection. Clients are owned
 * in clients_. Callbacks hold raw Client pointers and check Alive, or rely on Drop cutting the
 * socket's signals.
 */
#include "sim/market/market_feed_server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "sim/common/record_sender.h"
#include "core/cp949.h"
#include "core/record_reassembler.h"
#include "model/market/market_record_writer.h"
#include "model/market/market_rows.h"
#include "sim/market/market_faults.h"

namespace pex::sim {
namespace {

constexpr qint64 kMaxBacklog = 16 * 1024 * 1024;  // a client that reads nothing is dropped
constexpr int kPieceGapMs = 5;                     // between the pieces of a chunked record
constexpr int kDropAfterMs = 300;                  // drop mode: the day's records, then the cut

// Copies the record's bytes into a QByteArray for the socket.
QByteArray ToBytes(const MarketRecord& record) {
  const auto bytes = record.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// The state of one connection. The timer and the sender are children of the socket and die when it
// is deleted.
struct MarketFeedServer::Client {
  QTcpSocket* socket = nullptr;
  QTimer* timer = nullptr;  // paces the scenario
  // Splits whatever the client sends into whole records of kMarketRecordSize, however the bytes
  // arrive.
  RecordReassembler reassembler{kMarketRecordSize};
  struct Piece {
    int delay_ms;
    QByteArray bytes;
  };
  std::deque<Piece> script;  // what is still to be played to this client
  RecordSender* sender = nullptr;  // child of the socket; spoils nothing by itself
  bool silent = false;             // silent mode: nothing is ever sent
};

MarketFeedServer::MarketFeedServer(MarketFeedOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  connect(&server_, &QTcpServer::newConnection, this, &MarketFeedServer::OnNewConnection);
}

// Uses a market owned elsewhere, so that every feed quotes the same model; Start then builds none
// of its own.
MarketFeedServer::MarketFeedServer(MarketFeedOptions options, LiveMarket& market, QObject* parent)
    : MarketFeedServer(std::move(options), parent) {
  market_ = &market;
}

MarketFeedServer::~MarketFeedServer() { Stop(); }

bool MarketFeedServer::Start(std::string* error) {
  // A scenario file takes precedence over the live market. No ticks are connected when one is
  // played.
  if (!options_.scenario_file.empty()) {
    std::string why;
    scenario_ = LoadMarketScenario(options_.scenario_file, &why);
    if (!scenario_) {
      if (error) *error = why;
      return false;
    }
  } else {
    if (!market_) {
      LiveMarketOptions market;
      market.seed = options_.seed;
      market.start = options_.start;
      market.end = options_.end;
      market.seconds_per_tick = options_.speed;
      market.tick_interval_ms = options_.tick_interval_ms;
      own_market_ = std::make_unique<LiveMarket>(market);
      market_ = own_market_.get();
    }
    // UniqueConnection keeps a second Start from connecting OnTick twice.
    connect(market_, &LiveMarket::Ticked, this, &MarketFeedServer::OnTick, Qt::UniqueConnection);
  }
  // Refuse mode returns before listening, so server_ never accepts anything.
  if (options_.fault == FaultMode::kRefuse) {
    QString why;
    refusing_ = std::make_unique<RefusingPort>();
    if (!refusing_->Open(static_cast<quint16>(options_.port), why)) {
      refusing_.reset();
      if (error) *error = "market feed: " + why.toStdString();
      return false;
    }
    Log("market feed on 127.0.0.1:" + std::to_string(port()) + " refuses every connection");
    return true;
  }
  if (!server_.listen(QHostAddress::LocalHost, static_cast<quint16>(options_.port))) {
    if (error) *error = "market feed cannot listen on port " + std::to_string(options_.port) + ": " +
                        server_.errorString().toStdString();
    return false;
  }
  // Only a market built here is started here.
  if (own_market_) own_market_->Start();
  Log("market feed listening on 127.0.0.1:" + std::to_string(port()) +
      (scenario_ ? " playing " + options_.scenario_file : " with the live market"));
  return true;
}

void MarketFeedServer::Stop() {
  if (own_market_) own_market_->Stop();
  // Disconnecting first means that ticks arriving after Stop reach no client.
  if (market_) disconnect(market_, &LiveMarket::Ticked, this, &MarketFeedServer::OnTick);
  server_.close();
  refusing_.reset();
  while (!clients_.empty()) Drop(clients_.back().get());
}

int MarketFeedServer::DropClients() {
  // The count is taken before dropping, because Drop shrinks clients_.
  const int dropped = client_count();
  while (!clients_.empty()) Drop(clients_.back().get());
  if (dropped > 0) {
    Log("market feed dropped " + std::to_string(dropped) + " client(s) as the operator asked");
  }
  return dropped;
}

void MarketFeedServer::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    auto client = std::make_unique<Client>();
    Client* c = client.get();
    c->socket = socket;
    c->timer = new QTimer(socket);
    c->timer->setSingleShot(true);
    // Drip applies only to the live market; a scenario plays with its own timing.
    c->sender = new RecordSender(socket, options_.fault == FaultMode::kDrip && !scenario_);
    c->silent = options_.fault == FaultMode::kSilent;
    clients_.push_back(std::move(client));
    // The lambdas capture c, which stays valid while c is in clients_. Drop disconnects the socket
    // from this, so no lambda fires after that.
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnReadyRead(c); });
    connect(socket, &QTcpSocket::disconnected, this, [this, c] { OnDisconnected(c); });
    connect(c->timer, &QTimer::timeout, this, [this, c] { PlayNext(c); });
    Log("market client connected from port " + std::to_string(socket->peerPort()));

    // A silent client is still registered, so its reads are drained and it can be dropped like any
    // other.
    if (c->silent) continue;  // reads and drops what the client sends, answers nothing
    if (scenario_) {
      for (const ScenarioStep& step : scenario_->steps) {
        const QByteArray bytes = ToBytes(step.record);
        if (step.chunk <= 0) {
          c->script.push_back({step.wait_ms, bytes});
          continue;
        }
        // For example, a 9616-byte record with chunk 4000 becomes pieces of 4000, 4000 and 1616
        // bytes. The first waits wait_ms, and each of the others waits 5 ms.
        for (qsizetype at = 0; at < bytes.size(); at += step.chunk) {
          c->script.push_back({at == 0 ? step.wait_ms : kPieceGapMs, bytes.mid(at, step.chunk)});
        }
      }
      // Delays come before each piece, so the first piece waits its own wait_ms too.
      if (!c->script.empty()) c->timer->start(c->script.front().delay_ms);
    } else {
      SendDay(c);
      StartFault(c);
    }
  }
}

void MarketFeedServer::SendDay(Client* c) {
  // A new client gets the day so far at once, then follows the ticks.
  Send(c, model()->HistoryRecord());
  Send(c, model()->ThemeRecord());
  Send(c, model()->TodayRecord());
  Send(c, model()->HoldingsRecord());
  Send(c, model()->NewHighRecord());
  Send(c, model()->FeaturedRecord());
}

void MarketFeedServer::StartFault(Client* c) {
  if (options_.fault == FaultMode::kDropMidRecord) {
    // The lambda checks Alive because the client may disconnect during the 300 ms. With this as
    // context, the lambda is dropped if the server goes first.
    QTimer::singleShot(kDropAfterMs, this, [this, c] {
      if (!Alive(c)) return;
      Log("market client gets half a record, then the connection is cut");
      c->sender->CutInside(ToBytes(model()->TodayRecord()), [this, c] {
        if (Alive(c)) Drop(c);
      });
    });
  } else if (options_.fault == FaultMode::kBurst) {
    // The lists as they stand, over and over, and last the stocks of the
    // first theme, which the client has not asked for: when that one is in,
    // the whole burst is.
    const std::vector<QByteArray> lists = {ToBytes(model()->TodayRecord()), ToBytes(model()->HoldingsRecord()),
                                           ToBytes(model()->NewHighRecord()),
                                           ToBytes(model()->FeaturedRecord())};
    const std::vector<ThemeRow> themes = DecodeThemeRows(model()->ThemeRecord());
    const QByteArray last =
        ToBytes(model()->ThemeStocksRecord(themes.empty() ? std::string() : themes.front().code.text));
    // The counter lives in a shared int so that every copy of the callback advances the same
    // count.
    auto sent = std::make_shared<int>(0);
    c->sender->Stream(
        [lists, last, sent]() -> std::optional<QByteArray> {
          if (*sent >= kBurstRecords) return std::nullopt;
          const int i = (*sent)++;
          // With four lists, records 0 to 9998 cycle through today, holdings, new high and
          // featured (i % 4), and record 9999 is last. These bypass Send, so the burst carries no
          // record fault and does not advance fault_turn_.
          return i == kBurstRecords - 1 ? last : lists[static_cast<std::size_t>(i) % lists.size()];
        },
        [this] { Log("market burst of " + std::to_string(kBurstRecords) + " records written"); });
  }
}

// A linear search; a Client pointer counts as alive only while clients_ still owns it.
bool MarketFeedServer::Alive(const Client* client) const {
  return std::any_of(clients_.begin(), clients_.end(),
                     [client](const auto& c) { return c.get() == client; });
}

void MarketFeedServer::PlayNext(Client* client) {
  if (client->script.empty()) return;
  client->socket->write(client->script.front().bytes);
  client->socket->flush();
  client->script.pop_front();
  // Each piece restarts the single-shot timer with the next piece's delay, so the delays run
  // between pieces.
  if (!client->script.empty()) client->timer->start(client->script.front().delay_ms);
}

void MarketFeedServer::OnReadyRead(Client* client) {
  // Bytes are read before the silent check, so a silent client's input is drained and discarded
  // rather than left to pile up.
  const QByteArray bytes = client->socket->readAll();
  if (client->silent) return;
  std::vector<MarketRecord> requests;
  client->reassembler.Feed(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())),
      [&](std::span<const std::uint8_t> record) {
        requests.push_back(MarketRecord::FromBytes(record));
      });
  for (const MarketRecord& request : requests) {
    // Only theme-stock requests are answered; any other record is logged and skipped.
    if (!request.Is(kTagThemeStocks)) {
      Log("market client sent a record of an unknown type; ignored");
      continue;
    }
    const ShortString code = ThemeStocksRequestCode(request);
    Log("market client asks for the stocks of theme \"" + Cp949ToUtf8(code.text) + "\"");
    // The answer goes through Send, so it also carries the fault mode.
    Send(client, scenario_ ? scenario_->AnswerFor(code) : model()->ThemeStocksRecord(code.text));
  }
}

void MarketFeedServer::OnDisconnected(Client* client) {
  Log("market client disconnected");
  Drop(client);
}

void MarketFeedServer::OnTick() {
  ++ticks_;
  const bool day_over = market_->day_over();
  // For example, with theme_every_ticks 10, the theme list goes out on ticks 10, 20 and so on, and
  // again on the day's last tick.
  const bool theme = options_.theme_every_ticks > 0 && ticks_ % options_.theme_every_ticks == 0;
  std::vector<Client*> stalled;
  for (const auto& owned : clients_) {
    Client* client = owned.get();
    // A silent client gets nothing; a dripping or bursting one gets the next
    // lists once the last have gone.
    if (client->silent || client->sender->busy()) continue;
    if (theme || day_over) Send(client, model()->ThemeRecord());
    Send(client, model()->TodayRecord());
    Send(client, model()->HoldingsRecord());
    Send(client, model()->NewHighRecord());
    Send(client, model()->FeaturedRecord());
    // Stalled clients are only collected here, because Drop erases from the clients_ being walked.
    if (client->socket->bytesToWrite() > kMaxBacklog) stalled.push_back(client);
  }
  for (Client* client : stalled) {
    Log("market client reads nothing; dropped");
    Drop(client);
  }
  // The market stops its timer on the day's last tick, so this branch runs once.
  if (day_over) {
    Log("market day over at " + FormatTimeColons(model()->Now()));
    emit DayOver();
  }
}

void MarketFeedServer::Send(Client* client, const MarketRecord& record) {
  const FaultMode fault = options_.fault;
  // fault_turn_ is shared by all clients, so the fault varies with every record the server sends,
  // across clients.
  client->sender->Send(ToBytes(ApplyMarketFault(fault, record, fault_turn_)));
  // The garbage record follows the good one and uses the same turn.
  if (fault == FaultMode::kGarbage) client->sender->Send(ToBytes(GarbageMarketRecord(record, fault_turn_)));
  ++fault_turn_;
}

void MarketFeedServer::Drop(Client* client) {
  const auto it = std::find_if(clients_.begin(), clients_.end(),
                               [client](const auto& c) { return c.get() == client; });
  if (it == clients_.end()) return;
  // The Client is moved out of the vector first, so it lives until this function ends.
  std::unique_ptr<Client> gone = std::move(*it);
  clients_.erase(it);
  gone->timer->stop();
  // Disconnecting first keeps the disconnected signal raised by abort from calling Drop again.
  gone->socket->disconnect(this);
  gone->socket->abort();
  // deleteLater instead of delete, because Drop can run inside one of this socket's own signal
  // handlers.
  gone->socket->deleteLater();  // takes the timer with it
}

void MarketFeedServer::Log(const std::string& text) const {
  // Messages appear only with verbose set, prefixed with the program's name.
  if (options_.verbose) std::fprintf(stderr, "kivopex-sim: %s\n", text.c_str());
}

}  // namespace pex::sim
