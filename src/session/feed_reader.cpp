/*
 * Reads bounded slices from a socket into a RecordReassembler. ReadyRead starts a slice only when
 * none is queued on the zero timer. ReadSlice reads until the socket is drained or the time budget
 * runs out, then re-arms the timer to continue. Reset drops the partial record and cancels any
 * queued slice.
 */
#include "session/feed_reader.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <vector>

namespace pex {

FeedReader::FeedReader(QTcpSocket& socket, std::size_t record_size, Handler handler, QObject* parent)
    : QObject(parent), socket_(socket), reassembler_(record_size), handler_(std::move(handler)) {
  socket_.setReadBufferSize(kReadBufferBytes);
  more_.setSingleShot(true);
  more_.setInterval(0);
  connect(&more_, &QTimer::timeout, this, &FeedReader::ReadSlice);
}

void FeedReader::ReadyRead() {
  if (!more_.isActive()) ReadSlice();
}

void FeedReader::ReadSlice() {
  QElapsedTimer slice;
  slice.start();
  // A buffer of this call's own: a handler that opens a nested event loop
  // may see this reader run again meanwhile.
  std::vector<std::uint8_t> chunk(reassembler_.record_size());
  while (socket_.bytesAvailable() > 0) {
    const qint64 n = socket_.read(reinterpret_cast<char*>(chunk.data()),
                                  static_cast<qint64>(reassembler_.record_size() - reassembler_.held()));
    // Zero or a negative count (nothing read, or an error) ends the slice without queuing another.
    if (n <= 0) break;
    reassembler_.Feed(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(n)), handler_);
    if (slice.elapsed() >= kSliceMs) {
      // More is queued only when bytes remain; if the socket was drained, the next readyRead
      // starts a new slice.
      if (socket_.bytesAvailable() > 0) more_.start();
      return;
    }
  }
}

void FeedReader::Reset() {
  reassembler_.Clear();
  // Stopping the timer keeps a queued slice from running after the stream restarts.
  more_.stop();
}

}  // namespace pex
