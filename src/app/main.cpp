#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "app/command_line.h"

int main(int argc, char* argv[]) {
  pex::ClientConfig config = pex::ClientConfig::Defaults();
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QString output;
  switch (pex::ParseClientCommandLine(arguments, config, output)) {
    case pex::CommandLineOutcome::kExitOk:
      std::fputs(output.toLocal8Bit().constData(), stdout);
      return 0;
    case pex::CommandLineOutcome::kExitError:
      std::fprintf(stderr, "%s\n", output.toLocal8Bit().constData());
      return 2;
    case pex::CommandLineOutcome::kRun:
      break;
  }

  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Kivo Pex"));
  window.resize(800, 600);
  window.show();
  return app.exec();
}
