#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>

#include "gui/login/login_dialog.h"
#include "model/update/update_check.h"
#include "core/date_time.h"
#include "model/broker/simulated_desktop.h"
#include "model/settings/key_value_store.h"
#include "gui/platform/client_services.h"
#include "session/lifecycle.h"
#include "gui/platform/prompter.h"

namespace pex::testing {

// Records every message box and answers questions from a script (No when
// the script is empty).
class FakePrompter : public Prompter {
 public:
  void Inform(QWidget*, const QString& text) override { informed << text; }
  bool Ask(QWidget*, const QString& text) override {
    asked << text;
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowError(QWidget*, const QString& text) override { errors << text; }

  QStringList informed;
  QStringList asked;
  QStringList errors;
  std::deque<bool> answers;
};

// A web server that has no newer version, or one that does.
class FakeUpdatePlatform : public UpdatePlatform {
 public:
  bool Download(const std::string& url, const std::string&, bool) override {
    downloads.push_back(url);
    return !version_file.empty();
  }
  std::optional<std::string> ReadLocalFile(const std::string&) override { return version_file; }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    return accept_update;
  }
  void StartProgram(const std::string& program) override { started.push_back(program); }

  std::string version_file;  // empty: the download fails
  bool accept_update = false;
  std::vector<std::string> downloads, questions, started;
};

class CountingAlarm : public AlarmPlayer {
 public:
  void PlayAlarm() override { ++plays; }
  void StopAlarm() override { ++stops; }
  void ChooseSound(const QString& file, int level) override {
    chosen_file = file;
    volume = level;
  }
  int plays = 0;
  int stops = 0;
  QString chosen_file;
  int volume = 100;
};

// Records the desktop notifications instead of showing them.
class RecordingNotifier : public Notifier {
 public:
  bool CanNotify() const override { return can_notify; }
  void Notify(const QString& title, const QString& text) override { shown.append({title, text}); }
  bool can_notify = true;
  QList<QPair<QString, QString>> shown;  // title, text
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void Open(const QUrl& url) override { opened << url.toString(); }
  QStringList opened;
};

// Everything a window needs, with a termination request that rejects the
// open login dialog of these services instead of ending the test's event loops.
struct FakeServices {
  FakeServices()
      : lifecycle([this] {
          ++terminations;
          for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* login = qobject_cast<LoginDialog*>(w);
            if (login && login->isVisible() && login->services().lifecycle == &lifecycle) {
              login->reject();
            }
          }
        }) {}

  ClientServices services() {
    return ClientServices{&prompter, &update,  &store, &clock,
                          &lifecycle, &alarm,   &desktop, &urls,
                          desktop_notifications ? nullptr : &notifier};
  }

  FakePrompter prompter;
  FakeUpdatePlatform update;
  MemoryStore store;
  ManualClock clock{46368.5};
  int terminations = 0;
  Lifecycle lifecycle;
  CountingAlarm alarm;
  SimulatedDesktop desktop;
  RecordingUrlOpener urls;
  RecordingNotifier notifier;
  bool desktop_notifications = false;  // true: the window's tray icon shows them for real
};

}  // namespace pex::testing
