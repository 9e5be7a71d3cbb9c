// kivopex-sim: the Kivo Pex service on this machine.
#include <cstdio>

#include <QCoreApplication>

#include "sim/app/sim_options.h"
#include "sim/app/simulator.h"
#include "sim/common/sim_log.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  pex::sim::SimOptions options;
  QString output;
  // kExitOk prints the parsed output and exits 0. kExitError prints it as an error with a hint and
  // exits 2.
  switch (pex::sim::ParseSimCommandLine(app.arguments(), options, output)) {
    case pex::sim::SimCommandLineOutcome::kExitOk:
      std::fputs(output.toUtf8().constData(), stdout);
      return 0;
    case pex::sim::SimCommandLineOutcome::kExitError:
      std::fprintf(stderr, "kivopex-sim: %s\nTry kivopex-sim --help.\n", output.toUtf8().constData());
      return 2;
    case pex::sim::SimCommandLineOutcome::kRun:
      break;
  }
  pex::sim::Simulator simulator(options);
  QString error;
  if (!simulator.Start(error)) {
    std::fprintf(stderr, "kivopex-sim: %s\n", error.toUtf8().constData());
    // A failure to start exits 1, which keeps it apart from the command-line exit code 2.
    return 1;
  }
  // Everything after Start runs from the event loop until the application quits.
  return app.exec();
}
