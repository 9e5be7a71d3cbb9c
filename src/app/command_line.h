#pragma once

#include <QString>
#include <QStringList>

#include "core/client_config.h"

namespace pex {

enum class CommandLineOutcome { kRun, kExitOk, kExitError };

// Reads the client's options into `config` (which holds the defaults on
// entry). --help and --version leave their text in `output` and ask to exit;
// a bad option leaves an error message there.
CommandLineOutcome ParseClientCommandLine(const QStringList& arguments, ClientConfig& config,
                                          QString& output);

}  // namespace pex
