#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace pex {

class TFormSigSvr;

// Unattended runs for demos and screenshots: presses the connect button once
// the server list is in, saves pictures of the login and main windows, and
// closes the main window after a while.
struct DemoOptions {
  bool auto_connect = false;
  QString login_screenshot;  // PNG path, empty for none
  QString main_screenshot;   // PNG path, empty for none
  int main_delay_ms = 3000;  // how long the main window runs before its picture
  bool quit_after_screenshot = false;
  int simulated_broker = 0;  // 1..10: a simulated broker screen of that entry on the desktop

  bool active() const {
    return auto_connect || !login_screenshot.isEmpty() || !main_screenshot.isEmpty();
  }
};

class DemoDriver : public QObject {
 public:
  DemoDriver(TFormSigSvr& window, DemoOptions options);

  // Called once the main window is shown.
  void MainWindowShown();

 private:
  void PollLogin();

  TFormSigSvr& window_;
  DemoOptions options_;
  QTimer login_poll_;
  bool login_done_ = false;
};

}  // namespace pex
