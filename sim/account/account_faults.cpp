/*
 * Applies record faults to account replies: ApplyAccountFault copies the record and, only for
 * kLongStrings on a full-size server-list reply, overstates the length bytes of each non-empty
 * server name and address and of the notice; GarbageAccountRecord builds a junk record that keeps
 * the given record's type.
 */
#include "sim/account/account_faults.h"

#include <algorithm>
#include <string>

#include "sim/common/record_faults.h"

namespace pex::sim {

AccountRecord ApplyAccountFault(FaultMode mode, const AccountRecord& record, std::uint64_t turn) {
  namespace f = account_field;
  AccountRecord out = record;
  if (mode != FaultMode::kLongStrings || out.size() != kAccountRecordSize ||
      RecognizeAccountReply(record) != AccountReply::kServerList) {
    return out;
  }
  for (int i = 0; i < kMaxServers; ++i) {
    const std::size_t name = f::kServerName + f::kServerStride * static_cast<std::size_t>(i);
    const std::size_t address = f::kServerAddress + f::kServerStride * static_cast<std::size_t>(i);
    // Each slot offsets the turn by its index, and the address by one more, so neighbouring fields
    // get different turns.
    const std::uint64_t t = turn + static_cast<std::uint64_t>(i);
    if (out[name] != 0) OverstateLength(out, name, f::kBodyCapacity, t);
    if (out[address] != 0) OverstateLength(out, address, f::kBodyCapacity, t + 1);
  }
  OverstateLength(out, f::kNotice, f::kNoticeCapacity, turn);
  return out;
}

AccountRecord GarbageAccountRecord(const AccountRecord& record, std::uint64_t turn) {
  // The first byte is read as the type's length, capped at 8; an empty record gives an empty type.
  const std::string type(reinterpret_cast<const char*>(record.data()) + 1,
                         std::min<std::size_t>(record.empty() ? 0 : record[0], 8));
  return GarbageRecord(kAccountRecordSize, type, turn);
}

}  // namespace pex::sim
