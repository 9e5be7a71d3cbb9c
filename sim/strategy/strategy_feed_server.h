#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

#include "sim/common/fault_mode.h"
#include "sim/common/refusing_port.h"
#include "core/client_config.h"
#include "sim/market/market_model.h"
#include "sim/strategy/strategy_model.h"
#include "sim/strategy/strategy_request_joiner.h"

class QTcpServer;
class QTcpSocket;

namespace pex::sim {

struct StrategyFeedOptions {
  int port = kStrategyPort;  // 0: any free port (see StrategyFeedServer::port)
  FaultMode fault = FaultMode::kNone;
};

// The strategy feed on 127.0.0.1. A client that connects sends the
// "SIG_LIST" request and gets the list of strategies; each "KIVO_SIG"
// request is answered with the stocks that strategy selects at that moment
// (a result with no rows for an index outside the list). Requests may arrive
// in pieces or several at once. A client that sends anything else is
// disconnected, since the stream cannot be read past it. The results are
// read from the market the feed is given at the moment each request is
// answered: its owner moves it on, so a repeated request sees new prices,
// the same ones the market feed quotes.
//
// A fault mode makes the feed misbehave (see FaultMode): answers are spoilt
// (counts, length bytes, reals), mixed with garbage or dripped; the list is
// preceded by a burst of 10,000 results; the second result is cut in the
// middle with the connection; or the port refuses connections, or accepts
// them and answers nothing.
class StrategyFeedServer : public QObject {
  Q_OBJECT

 public:
  // At most this many clients at once; further ones are closed on arrival.
  static constexpr int kMaxConnections = 64;

  // A feed of the strategies over `market`, which outlives the feed.
  StrategyFeedServer(StrategyFeedOptions options, const MarketModel& market, QObject* parent = nullptr);
  ~StrategyFeedServer() override;

  // Listens. False, with `error`, when the port cannot be had.
  bool Start(QString& error);
  // Closes the listener and every client connection.
  void Stop();
  // Closes every client connection at once; the port keeps listening, so
  // clients can connect again. Returns how many were closed.
  int DropClients();

  bool listening() const;
  // The port clients connect to (also when it refuses them).
  quint16 port() const;
  int client_count() const { return static_cast<int>(clients_.size()); }
  // The strategies behind the answers.
  const StrategyModel& model() const { return model_; }

 private:
  struct Client {
    QTcpSocket* socket = nullptr;
    QString peer;
    StrategyRequestJoiner joiner;
    class RecordSender* sender = nullptr;  // child of the socket
    int results_sent = 0;
  };
  using ClientId = std::uint64_t;

  void OnNewConnection();
  void OnReadyRead(ClientId id);
  void OnDisconnected(ClientId id);
  void Drop(ClientId id);
  void Answer(ClientId id, Client& client, const StrategyRecord& record);
  void AnswerList(ClientId id, Client& client);

  StrategyFeedOptions options_;
  QTcpServer* server_;
  StrategyModel model_;
  std::map<ClientId, std::unique_ptr<Client>> clients_;
  ClientId next_id_ = 1;
  std::unique_ptr<RefusingPort> refusing_;
  std::uint64_t fault_turn_ = 0;  // records spoilt so far: varies the fault
};

}  // namespace pex::sim
