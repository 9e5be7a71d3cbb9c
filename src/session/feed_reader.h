#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/record_reassembler.h"

class QTcpSocket;

namespace pex {

// Reads one feed of fixed-size records off its socket and hands each whole
// record to a handler, in stream order, never reading more than the rest of
// one record at a time. A backlog (a server's burst) is worked off in slices
// of at most kSliceMs; the rest waits for a zero timer of the reader's own, so
// that the window's timers, painting and input take turns with it (Qt runs
// timers only once no posted event or socket is waiting, so a reader that
// went on from readyRead alone would starve them). The socket buffers at
// most kReadBufferBytes unread: a server that sends faster than the window
// keeps up is held back by the connection instead of filling memory.
class FeedReader : public QObject {
 public:
  static constexpr qint64 kSliceMs = 8;  // half a 60 Hz frame
  static constexpr qint64 kReadBufferBytes = 1024 * 1024;
  // Gets one whole record; the span is valid during the call only.
  using Handler = std::function<void(std::span<const std::uint8_t> record)>;

  // Limits `socket`'s read buffer. The owner calls ReadyRead from the
  // socket's readyRead.
  FeedReader(QTcpSocket& socket, std::size_t record_size, Handler handler, QObject* parent = nullptr);

  // New bytes have arrived: reads a slice, unless a slice is due anyway.
  void ReadyRead();

  // Drops what is held of an incomplete record: a new connection starts at a
  // record's first byte.
  void Reset();

  // Bytes of an incomplete record held.
  std::size_t held() const { return reassembler_.held(); }
  // True while bytes wait for the next slice.
  bool behind() const { return more_.isActive(); }

 private:
  void ReadSlice();

  QTcpSocket& socket_;
  RecordReassembler reassembler_;
  Handler handler_;
  QTimer more_;
};

}  // namespace pex
