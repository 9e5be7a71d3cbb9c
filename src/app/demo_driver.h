#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "gui/platform/prompter.h"

namespace pex {

class Client;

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
  int tab = -1;              // a tab to open once the main window runs
  int strategy = -1;         // a strategy to choose once the list is in
  int double_click_row = 0;  // a main-grid row to double-click before the picture
  QString broker_screenshot; // PNG of the simulated broker window, empty for none
  QString rows_file;         // the stock list's texts, saved with the main window's picture
  bool accept_update = false;  // answer yes when a newer version is offered

  bool active() const {
    return auto_connect || !login_screenshot.isEmpty() || !main_screenshot.isEmpty() ||
           !rows_file.isEmpty() || tab >= 0 || strategy >= 0 || double_click_row > 0;
  }
};

// Answers yes to the update question and passes every other box on.
class UpdateAcceptingPrompter : public Prompter {
 public:
  explicit UpdateAcceptingPrompter(Prompter& boxes) : boxes_(boxes) {}
  void Inform(QWidget* parent, const QString& text) override { boxes_.Inform(parent, text); }
  bool Ask(QWidget*, const QString&) override { return true; }
  void ShowError(QWidget* parent, const QString& text) override { boxes_.ShowError(parent, text); }

 private:
  Prompter& boxes_;
};

class DemoDriver : public QObject {
 public:
  DemoDriver(Client& client, DemoOptions options);

  // Called once the main window is shown; `broker` is the simulated broker
  // program's window, if any.
  void MainWindowShown(QWidget* broker);

 private:
  void PollLogin();

  Client& client_;
  DemoOptions options_;
  QTimer login_poll_;
  bool login_done_ = false;
};

}  // namespace pex
