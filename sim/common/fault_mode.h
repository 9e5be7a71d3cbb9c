#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace pex::sim {

// Ways in which a service of the simulator can misbehave on purpose, so that
// the client can be tried against a broken server. One mode per service, set
// on the command line (--market-fault, --strategy-fault, --account-fault).
enum class FaultMode {
  kNone,
  kDropMidRecord,  // "drop": good records, then half a record and the connection is cut
  kGarbage,        // "garbage": whole records of unknown types between the good ones
  kDrip,           // "drip": every record goes out one byte per write
  kBurst,          // "burst": 10,000 records at once, as fast as the connection takes them
  kBadCount,       // "bad-count": row counts outside the record's capacity
  kLongStrings,    // "long-strings": length bytes above their field's capacity
  kBadReals,       // "bad-reals": NaN, infinite and out-of-range reals
  kRefuse,         // "refuse": the port is announced but refuses every connection
  kSilent,         // "silent": connections are accepted and never answered
};

// The services that can be given a fault.
enum class FaultService { kMarket, kStrategy, kAccount };

// How many records a burst holds.
inline constexpr int kBurstRecords = 10000;

// The mode's name on the command line ("drop", "garbage", ...); "none" for kNone.
QString FaultModeName(FaultMode mode);
// The mode of that name, if `service` has it (counts and reals exist only in
// the two feeds, and a burst only makes sense there).
std::optional<FaultMode> ParseFaultMode(const QString& name, FaultService service);
// The modes `service` offers, for --help: "drop, garbage, ...".
QString FaultModeList(FaultService service);
// One line per mode describing it, for --help.
QString FaultModeHelp();

// The count that the bad-count mode sends in a record of `capacity` rows,
// by `turn`: one above the capacity, far above it, the largest 32-bit value,
// just below zero, the smallest 32-bit value, minus the capacity.
std::int32_t BadCount(int capacity, std::uint64_t turn);
// The length bytes that the long-strings mode writes into a field of
// `capacity` in turn: one above it, far above it, 255.
std::uint8_t LongLengthByte(std::size_t capacity, std::uint64_t turn);

}  // namespace pex::sim
