#pragma once

#include <QString>

namespace pex::sim {

// The simulator's event log: one line on standard error, stamped with the
// local time and the part of the simulator that speaks ("account", "web"),
// e.g. "12:04:31.207 account: login demo accepted".
void LogLine(const QString& part, const QString& text);

// One line on standard output, flushed at once. Standard output carries only
// what other programs read: the "<service> 127.0.0.1:<port>" lines and the
// replies to operator commands typed on standard input.
void PrintLine(const QString& text);

}  // namespace pex::sim
