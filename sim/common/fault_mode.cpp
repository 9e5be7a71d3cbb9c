/*
 * Keeps one table of fault modes, each with its name, help text and the services that offer it,
 * and answers every lookup from that table: names for logs, parsing of command-line values, the
 * list for each service and the wrapped help. BadCount and LongLengthByte give the bad values a
 * faulty service writes, cycling through a fixed set by turn.
 */
#include "sim/common/fault_mode.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace pex::sim {
namespace {

struct ModeInfo {
  FaultMode mode;
  const char* name;
  const char* help;
  bool market, strategy, account;
};

constexpr ModeInfo kModes[] = {
    {FaultMode::kDropMidRecord, "drop",
     "good records, then half a record and the connection is cut (account: after the login)",
     true, true, true},
    {FaultMode::kGarbage, "garbage", "whole records of unknown types between the good ones", true,
     true, true},
    {FaultMode::kDrip, "drip", "every record one byte per write", true, true, true},
    {FaultMode::kBurst, "burst", "10,000 records at once (market: after the day's lists; "
                                 "strategy: before the list)",
     true, true, false},
    {FaultMode::kBadCount, "bad-count", "row counts outside 0..60 (market) or 0..100 (strategy)",
     true, true, false},
    {FaultMode::kLongStrings, "long-strings", "length bytes above their field's capacity", true,
     true, true},
    {FaultMode::kBadReals, "bad-reals", "NaN, infinite and out-of-range reals", true, true, false},
    {FaultMode::kRefuse, "refuse", "the port is announced but refuses every connection", true,
     true, true},
    {FaultMode::kSilent, "silent", "connections are accepted and never answered", true, true,
     true},
};

bool Offers(const ModeInfo& info, FaultService service) {
  switch (service) {
    case FaultService::kMarket:
      return info.market;
    case FaultService::kStrategy:
      return info.strategy;
    case FaultService::kAccount:
      return info.account;
  }
  // Reached only for a value outside the three services.
  return false;
}

}  // namespace

QString FaultModeName(FaultMode mode) {
  for (const ModeInfo& info : kModes) {
    if (info.mode == mode) return QString::fromLatin1(info.name);
  }
  // kNone has no row, so it and any value missing from the table read as none.
  return QStringLiteral("none");
}

std::optional<FaultMode> ParseFaultMode(const QString& name, FaultService service) {
  // "none" is accepted for every service. A known name that the service does not offer, such as
  // burst for the account service, yields nullopt.
  if (name == QStringLiteral("none")) return FaultMode::kNone;
  for (const ModeInfo& info : kModes) {
    if (name == QLatin1String(info.name) && Offers(info, service)) return info.mode;
  }
  return std::nullopt;
}

QString FaultModeList(FaultService service) {
  QStringList names;
  for (const ModeInfo& info : kModes) {
    if (Offers(info, service)) names << QString::fromLatin1(info.name);
  }
  return names.join(QStringLiteral(", "));
}

QString FaultModeHelp() {
  constexpr int kWidth = 78;
  constexpr int kIndent = 17;
  QString text;
  for (const ModeInfo& info : kModes) {
    // A negative field width pads the name on the right to 14 characters, so the first help word
    // starts at column 17.
    QString line = QStringLiteral("  %1").arg(QString::fromLatin1(info.name), -(kIndent - 3));
    for (const QString& word : QString::fromLatin1(info.help).split(QLatin1Char(' '))) {
      // Wraps before a word would pass column 78. The size test keeps at least one word on each
      // line.
      if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
        text += line + QLatin1Char('\n');
        line = QString(kIndent - 1, QLatin1Char(' '));
      }
      line += QLatin1Char(' ') + word;
    }
    text += line + QLatin1Char('\n');
  }
  return text;
}

std::int32_t BadCount(int capacity, std::uint64_t turn) {
  // Cycles through six values; for a capacity of 60, turns 0 and 5 give 61 and -60.
  switch (turn % 6) {
    case 0: return capacity + 1;
    case 1: return 1000;
    case 2: return std::numeric_limits<std::int32_t>::max();
    case 3: return -1;
    case 4: return std::numeric_limits<std::int32_t>::min();
    default: return -capacity;
  }
}

std::uint8_t LongLengthByte(std::size_t capacity, std::uint64_t turn) {
  // For a capacity of 40 the choices are 41, 87 and 255. The outer min keeps a capacity of 300 at
  // 255 instead of wrapping.
  const std::size_t choices[] = {capacity + 1, std::min<std::size_t>(capacity * 2 + 7, 254), 255};
  return static_cast<std::uint8_t>(std::min<std::size_t>(choices[turn % 3], 255));
}

}  // namespace pex::sim
