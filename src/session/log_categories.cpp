/*
 * Defines the kivopex logging categories and two helpers: one makes a record's type readable in a
 * log line, the other sets the line format.
 */
#include "session/log_categories.h"

#include <algorithm>

namespace pex {

// Warnings and above only, unless a logging rule switches debug lines on.
Q_LOGGING_CATEGORY(AccountLog, "kivopex.account", QtWarningMsg)
Q_LOGGING_CATEGORY(MarketLog, "kivopex.market", QtWarningMsg)
Q_LOGGING_CATEGORY(StrategyLog, "kivopex.strategy", QtWarningMsg)
Q_LOGGING_CATEGORY(UpdateLog, "kivopex.update", QtWarningMsg)
Q_LOGGING_CATEGORY(BrokerLog, "kivopex.broker", QtWarningMsg)

QString RecordTypeForLog(std::span<const std::uint8_t> record) {
  constexpr std::size_t kTypeCapacity = 8;
  if (record.empty()) return QString();
  // The first byte is the length, capped at 8 and at the bytes that follow; e.g. {5,'A','B'} gives
  // min(5,8,2) = 2, so "AB".
  const std::size_t length =
      std::min({static_cast<std::size_t>(record[0]), kTypeCapacity, record.size() - 1});
  QString text;
  for (std::size_t i = 1; i <= length; ++i) {
    const std::uint8_t c = record[i];
    text += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar(u'?');
  }
  return text;
}

void InstallLogFormat() {
  // Lines with a category get time and category in front; other lines are just the message.
  qSetMessagePattern(QStringLiteral(
      "%{if-category}%{time hh:mm:ss.zzz} %{category}: %{endif}%{message}"));
}

}  // namespace pex
