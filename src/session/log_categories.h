#pragma once

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <span>

// Diagnostics for a user or a supporter, off unless switched on through Qt's
// logging rules, e.g. QT_LOGGING_RULES="kivopex.*.debug=true" (or one
// category: "kivopex.market.debug=true"). They go to standard error. They
// name connection events, record and request types and sizes, never the
// fields of a request: no user ID, no password.
namespace pex {

Q_DECLARE_LOGGING_CATEGORY(AccountLog)   // kivopex.account: the account service
Q_DECLARE_LOGGING_CATEGORY(MarketLog)    // kivopex.market: the market feed
Q_DECLARE_LOGGING_CATEGORY(StrategyLog)  // kivopex.strategy: the strategy feed
Q_DECLARE_LOGGING_CATEGORY(UpdateLog)    // kivopex.update: version check and setup download
Q_DECLARE_LOGGING_CATEGORY(BrokerLog)    // kivopex.broker: the link to the broker's program

// The message type at the head of a record (a short string of at most 8
// characters) for a log line; characters outside printable ASCII show as '?'.
// A record too short for its type gives what is there.
QString RecordTypeForLog(std::span<const std::uint8_t> record);

// Makes the diagnostics readable: each line of a kivopex category starts with
// the time and the category. A QT_MESSAGE_PATTERN of the user's wins.
void InstallLogFormat();

}  // namespace pex
