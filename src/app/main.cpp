#include <QApplication>
#include <QStandardPaths>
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
#include "model/settings/inherited_store.h"
#include "model/settings/preferences.h"
#include "gui/platform/alarm_player.h"
#include "gui/platform/fonts.h"
#include "session/lifecycle.h"
#include "gui/main/main_window.h"
#include "gui/platform/prompter.h"
#include "gui/broker/simulated_broker_window.h"
#include "gui/platform/url_opener.h"
#include "gui/platform/qt_update_platform.h"

#ifdef Q_OS_WIN
#include "model/broker/win32_window_system.h"
#endif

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
  if (config.event_log_folder.empty()) {
    // The XDG data folder on Linux, the local application data folder on Windows.
    config.event_log_folder =
        (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/KivoSystem/KivoPex/logs"))
            .toStdString();
  }

  pex::QtPrompter prompter;
  pex::UpdateAcceptingPrompter accepting_prompter(prompter);
  pex::QtUpdatePlatform update(demo.accept_update ? static_cast<pex::Prompter&>(accepting_prompter)
                                                  : prompter,
                               config.download_timeout_ms);
  // A settings file named on the command line is used as it is. The default
  // store takes over an earlier installation's values where it has none yet
  // (on Windows the per-user key after the machine-wide one; elsewhere there
  // is no earlier store and this changes nothing).
  pex::QtSettingsStore own_settings(config.settings_file.empty()
                                        ? pex::QtSettingsStore::DefaultPath()
                                        : QString::fromStdString(config.settings_file));
  std::unique_ptr<pex::QtSettingsStore> earlier_settings;
  std::unique_ptr<pex::InheritedStore> inherited_settings;
  pex::KeyValueStore* settings = &own_settings;
  const QString earlier_path = pex::QtSettingsStore::EarlierInstallationPath();
  if (config.settings_file.empty() && !earlier_path.isEmpty()) {
    earlier_settings = std::make_unique<pex::QtSettingsStore>(earlier_path);
    inherited_settings = std::make_unique<pex::InheritedStore>(own_settings, *earlier_settings,
                                                               pex::PreferenceValueNames());
    settings = inherited_settings.get();
  }
  pex::SystemClock clock;
  pex::Lifecycle lifecycle;
  const std::unique_ptr<pex::AlarmPlayer> alarm = pex::MakePlatformAlarmPlayer(clock);
  // The broker link reaches the broker programs' windows on Windows; elsewhere,
  // and for a demo broker screen, it searches a simulated desktop (empty
  // unless a demo broker screen is asked for).
  pex::SimulatedDesktop desktop;
  std::optional<pex::SimulatedBrokerScreen> broker_screen;
  if (demo.simulated_broker > 0) {
    broker_screen = pex::AddSimulatedBrokerScreen(desktop, demo.simulated_broker);
  }
  pex::WindowSystem* windows = &desktop;
#ifdef Q_OS_WIN
  pex::Win32WindowSystem win32_windows;
  if (!broker_screen) windows = &win32_windows;
#endif
  pex::DesktopUrlOpener urls;
  const pex::ClientServices services{&prompter,  &update,     settings,   &clock,
                                     &lifecycle, alarm.get(), windows,    &urls};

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
