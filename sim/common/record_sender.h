#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;

namespace pex::sim {

// Writes whole records to one client connection the way a fault mode asks:
// at once, or one byte per write (drip); a long stream of records paced by
// what the connection takes (burst); or half a record followed by the end of
// the connection (drop). It lives as a child of the socket and dies with it.
class RecordSender : public QObject {
 public:
  // Bytes a stream keeps waiting in the socket at most.
  static constexpr qint64 kStreamBacklog = 4 * 1024 * 1024;

  // `drip`: every byte is a write of its own, one per turn of the event loop,
  // with Nagle's delay off so that each leaves as a segment of its own.
  RecordSender(QTcpSocket* socket, bool drip);

  // Sends `record` after anything still queued.
  void Send(const QByteArray& record);
  // Sends the records that `next` hands out, in order, until it has none;
  // then calls `done`. Records sent meanwhile with Send go out after them.
  void Stream(std::function<std::optional<QByteArray>()> next, std::function<void()> done = {});
  // Writes the first half of `record` once everything queued has gone, then
  // calls `cut` a moment later, which is to close the connection.
  void CutInside(const QByteArray& record, std::function<void()> cut);

  // True while a drip, a stream or a cut is still under way.
  bool busy() const;

 private:
  void Pump();
  void DripOne();

  QTcpSocket* socket_;
  bool drip_;
  QByteArray queue_;  // waiting to be written (drip, or behind a stream)
  qsizetype drip_at_ = 0;  // drip: bytes of queue_ already written
  std::function<std::optional<QByteArray>()> stream_;
  std::function<void()> stream_done_;
  std::function<void()> cut_;
  QByteArray cut_half_;
  QTimer drip_timer_;
  bool cutting_ = false;
};

}  // namespace pex::sim
