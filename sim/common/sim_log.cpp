/*
 * Writes timestamped event lines to standard error and plain lines to standard output, both
 * through one helper.
 */
#include "sim/common/sim_log.h"

#include <cstdio>

#include <QByteArray>
#include <QTime>

namespace pex::sim {
namespace {

void WriteLine(std::FILE* stream, const QString& line) {
  // Each line is encoded as UTF-8 and ends with a newline.
  const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  // Flushing each line lets a program reading the pipe see it at once.
  std::fflush(stream);
}

}  // namespace

void LogLine(const QString& part, const QString& text) {
  WriteLine(stderr, QStringLiteral("%1 %2: %3")
                        .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), part,
                             text));
}

void PrintLine(const QString& text) { WriteLine(stdout, text); }

}  // namespace pex::sim
