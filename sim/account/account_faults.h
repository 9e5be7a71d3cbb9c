#pragma once

#include <cstdint>

#include "model/account/account_record.h"
#include "sim/common/fault_mode.h"

namespace pex::sim {

// The record-level fault of the account service: with kLongStrings a
// server-list reply gets length bytes above their capacity on every server
// name and address that is there, and on the notice. Other replies and
// modes pass unchanged.
AccountRecord ApplyAccountFault(FaultMode mode, const AccountRecord& record, std::uint64_t turn);

// A whole 570-byte record of a type no client knows (see GarbageRecord).
AccountRecord GarbageAccountRecord(const AccountRecord& record, std::uint64_t turn);

}  // namespace pex::sim
