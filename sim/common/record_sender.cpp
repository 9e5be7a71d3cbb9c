/*
 * Queues bytes for one socket and pushes them out from Pump. Pump runs after every Send, Stream
 * and CutInside, on each bytesWritten, and after each drip. Drip mode feeds queue_ to the socket
 * byte by byte from a timer. A cut waits until the queue and the stream are both empty.
 */
#include "sim/common/record_sender.h"

#include <QTcpSocket>

namespace pex::sim {
namespace {

constexpr int kCutDelayMs = 150;  // lets the half record reach the client before the cut

}  // namespace

RecordSender::RecordSender(QTcpSocket* socket, bool drip)
    : QObject(socket), socket_(socket), drip_(drip) {
  // A zero interval fires once per turn of the event loop, so each byte becomes a separate write.
  drip_timer_.setInterval(0);
  connect(&drip_timer_, &QTimer::timeout, this, &RecordSender::DripOne);
  // Each drained write calls Pump again; this is how a stream is refilled as the socket takes
  // bytes.
  connect(socket_, &QTcpSocket::bytesWritten, this, &RecordSender::Pump);
  if (drip_) socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

bool RecordSender::busy() const { return !queue_.isEmpty() || stream_ || cutting_; }

void RecordSender::Send(const QByteArray& record) {
  // Once a cut has begun, nothing more is accepted, here or in Stream and CutInside.
  if (cutting_) return;
  queue_.append(record);
  Pump();
}

void RecordSender::Stream(std::function<std::optional<QByteArray>()> next,
                          std::function<void()> done) {
  if (cutting_) return;
  stream_ = std::move(next);
  stream_done_ = std::move(done);
  Pump();
}

void RecordSender::CutInside(const QByteArray& record, std::function<void()> cut) {
  if (cutting_) return;
  cutting_ = true;
  cut_half_ = record.left(record.size() / 2);
  cut_ = std::move(cut);
  Pump();
}

void RecordSender::Pump() {
  if (drip_) {
    // Records from a stream join the queue one at a time, so that the queue stays short.
    while (stream_ && queue_.isEmpty()) {
      if (std::optional<QByteArray> record = stream_()) {
        // This only runs while queue_ is empty, so the assignment replaces nothing.
        queue_ = *record;
      } else {
        stream_ = nullptr;
        if (stream_done_) std::exchange(stream_done_, nullptr)();
      }
    }
  } else {
    while (stream_ && socket_->bytesToWrite() < kStreamBacklog) {
      if (std::optional<QByteArray> record = stream_()) {
        socket_->write(*record);
      } else {
        stream_ = nullptr;
        if (stream_done_) std::exchange(stream_done_, nullptr)();
      }
    }
    // Records passed to Send wait until the stream has ended, which keeps them behind it.
    if (!stream_ && !queue_.isEmpty()) socket_->write(std::exchange(queue_, QByteArray()));
  }
  if (!queue_.isEmpty() || stream_) {
    if (drip_ && !drip_timer_.isActive()) drip_timer_.start();
    return;
  }
  // cut_half_ is emptied as it is written, so the half record goes out once.
  if (cutting_ && !cut_half_.isEmpty()) {
    socket_->write(std::exchange(cut_half_, QByteArray()));
    socket_->flush();
    // With this as context, the callback is dropped if the sender dies with its socket first.
    QTimer::singleShot(kCutDelayMs, this, [this] {
      if (cut_) std::exchange(cut_, nullptr)();
    });
  }
}

void RecordSender::DripOne() {
  if (queue_.isEmpty()) {
    drip_timer_.stop();
    Pump();
    return;
  }
  socket_->write(queue_.constData() + drip_at_, 1);
  socket_->flush();
  // When the whole queue has gone, Pump pulls the next stream record or starts a pending cut.
  if (++drip_at_ == queue_.size()) {
    queue_.clear();
    drip_at_ = 0;
    Pump();
  }
}

}  // namespace pex::sim
