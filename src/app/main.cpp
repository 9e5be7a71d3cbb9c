#include <QApplication>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/client.h"
#include "app/command_line.h"
#include "app/demo_driver.h"
#include "app/desktop_integration.h"
#include "session/qt_settings_store.h"
#include "model/broker/simulated_broker.h"
#include "model/broker/simulated_desktop.h"
#include "gui/platform/alarm_player.h"
#include "gui/platform/fonts.h"
#include "session/lifecycle.h"
#include "gui/main/main_window.h"
#include "gui/platform/prompter.h"
#include "gui/broker/simulated_broker_window.h"
#include "gui/platform/url_opener.h"
#include "gui/platform/qt_update_platform.h"

int main(int argc, char* argv[]) {
  pex::ClientConfig config = pex::ClientConfig::Defaults();
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  pex::DemoOptions demo;
  QString output;
  switch (pex::ParseClientCommandLine(arguments, config, demo, output)) {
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
  QApplication::setApplicationName(QStringLiteral("Kivo Pex"));
  pex::SetUpDesktopIntegration();
  // Start-up closes the login dialog before the main window is shown.
  QApplication::setQuitOnLastWindowClosed(false);
  pex::InstallKoreanFontSubstitutes();

  pex::QtPrompter prompter;
  pex::QtUpdatePlatform update(prompter, config.download_timeout_ms);
  pex::QtSettingsStore settings(config.settings_file.empty()
                                    ? pex::QtSettingsStore::DefaultPath()
                                    : QString::fromStdString(config.settings_file));
  pex::SystemClock clock;
  pex::Lifecycle lifecycle;
  pex::QtAlarmPlayer alarm(clock);
  // No broker program's windows can be reached on this platform: the link
  // searches a simulated desktop, empty unless a demo broker screen is asked for.
  // WINDOWS: the real broker programs' windows are reached through
  // pex::Win32WindowSystem (hts/win32_window_system.h, built on Windows only).
  // Under #ifdef Q_OS_WIN this is the place to hand it to the link instead of
  // the simulated desktop, keeping the simulated desktop when a demo broker
  // screen is asked for.
  pex::SimulatedDesktop desktop;
  std::optional<pex::SimulatedBrokerScreen> broker_screen;
  if (demo.simulated_broker > 0) {
    broker_screen = pex::AddSimulatedBrokerScreen(desktop, demo.simulated_broker);
  }
  pex::DesktopUrlOpener urls;
  const pex::ClientServices services{&prompter, &update, &settings, &clock,
                                     &lifecycle, &alarm,  &desktop,  &urls};

  pex::Client client(config, services);
  pex::MainWindow& window = client.main_window();
  std::unique_ptr<pex::DemoDriver> driver;
  if (demo.active()) driver = std::make_unique<pex::DemoDriver>(client, demo);
  if (!client.Start()) return 0;
  window.show();
  std::unique_ptr<pex::SimulatedBrokerWindow> broker_window;
  if (broker_screen) {
    broker_window = std::make_unique<pex::SimulatedBrokerWindow>(desktop, *broker_screen);
    broker_window->setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the run
    broker_window->move(window.geometry().right() - 260, window.geometry().bottom() - 200);
    broker_window->show();
  }
  if (driver) driver->MainWindowShown(broker_window.get());
  QApplication::setQuitOnLastWindowClosed(true);
  return QApplication::exec();
}
