#pragma once

#include <QString>
#include <QStringList>

#include "app/demo_driver.h"
#include "core/client_config.h"

namespace pex {

enum class CommandLineOutcome { kRun, kExitOk, kExitError };

// Reads the client's options into `config` (which holds the defaults on
// entry) and the unattended-run options into `demo`. --help and --version leave their text in `output` and ask to exit;
// a bad option leaves an error message there.
CommandLineOutcome ParseClientCommandLine(const QStringList& arguments, ClientConfig& config,
                                          DemoOptions& demo, QString& output);

}  // namespace pex
