// The main window's alerts outside the window (tray icon, desktop
// notifications), the member's sound choices and the event log on disk.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QUrl>

#include "gui/main/alert_preferences_dialog.h"
#include "gui/main/main_window.h"
#include "gui/main/tray_icon.h"
#include "model/alerts/alert_summary.h"
#include "model/journal/day_files.h"

namespace pex {
namespace {

// Builds the path from the text's UTF-8 bytes through a u8string, so the path reads them as UTF-8
// rather than the native narrow encoding.
std::filesystem::path PathOf(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                             static_cast<std::size_t>(utf8.size())));
}

// The reverse of PathOf: the path's UTF-8 form back into a QString.
QString TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                           static_cast<qsizetype>(utf8.size()));
}

}  // namespace

void MainWindow::SetUpAlerts() {
  // The alert preferences are read and the quiet period and alarm sound applied before any event
  // can arrive; the alert actions are then appended to the help menu.
  alert_prefs_ = ReadAlertPreferences(*services_.settings);
  quiet_.SetSeconds(alert_prefs_.quiet_seconds);
  services_.alarm->ChooseSound(QString::fromStdString(alert_prefs_.alarm_file),
                               alert_prefs_.volume);

  help_menu_->addSeparator();
  mute_action_ = help_menu_->addAction(QStringLiteral("소리 끄기"));
  mute_action_->setObjectName(QStringLiteral("MnuMute"));
  mute_action_->setCheckable(true);
  connect(mute_action_, &QAction::toggled, this, &MainWindow::SetMuted);
  alert_preferences_action_ = help_menu_->addAction(QStringLiteral("알림 설정…"));
  alert_preferences_action_->setObjectName(QStringLiteral("MnuAlertPrefs"));
  connect(alert_preferences_action_, &QAction::triggered, this,
          &MainWindow::ShowAlertPreferencesDialog);
  log_folder_action_ = help_menu_->addAction(QStringLiteral("로그 폴더 열기"));
  log_folder_action_->setObjectName(QStringLiteral("MnuLogFolder"));
  connect(log_folder_action_, &QAction::triggered, this, &MainWindow::OpenLogFolder);
  export_action_ = help_menu_->addAction(QStringLiteral("오늘 기록 CSV 저장…"));
  export_action_->setObjectName(QStringLiteral("MnuExportCsv"));
  connect(export_action_, &QAction::triggered, this, &MainWindow::ChooseCsvExport);

  // A journal is made only when a log folder is configured. If it fails to open, the error goes
  // into the event log, journal_error_shown_ keeps later write errors quiet, and the journal
  // object stays, so the log actions remain enabled.
  if (!config_.event_log_folder.empty()) {
    journal_ = std::make_unique<EventJournal>(PathOf(QString::fromStdString(config_.event_log_folder)));
    std::string error;
    if (!journal_->Open(services_.clock->Now(), alert_prefs_.log_keep_days, error)) {
      journal_error_shown_ = true;
      LogConnectionLine("  [" + FormatTimeColons(services_.clock->Now()) + "]  " + error);
    }
  }
  log_folder_action_->setEnabled(journal_ != nullptr);
  export_action_->setEnabled(journal_ != nullptr);
  SyncAlertActions();
}

void MainWindow::ShowTray() {
  // Later calls return at once, so the tray and its connections exist only once.
  if (tray_) return;
  tray_ = std::make_unique<TrayIcon>();
  // The injected notifier is used when there is one; otherwise the tray icon itself notifies.
  notifier_ = services_.notifier != nullptr ? services_.notifier : tray_.get();
  // A tray click shows the window without changing tab (-1), while a notification click opens the
  // tab the last notification named.
  connect(tray_.get(), &TrayIcon::ShowRequested, this, [this] { ShowFromTray(-1); });
  connect(tray_.get(), &TrayIcon::NotificationClicked, this,
          [this] { ShowFromTray(notification_tab_); });
  connect(tray_->mute_action(), &QAction::toggled, this, &MainWindow::SetMuted);
  connect(tray_->notifications_action(), &QAction::toggled, this, &MainWindow::SetNotificationsOn);
  connect(tray_->open_log_action(), &QAction::triggered, this, &MainWindow::OpenTodayLog);
  connect(tray_->quit_action(), &QAction::triggered, this, &QWidget::close);
  tray_->open_log_action()->setEnabled(journal_ != nullptr);
  if (!notifier_->CanNotify()) {
    tray_->notifications_action()->setEnabled(false);
    tray_->notifications_action()->setToolTip(NoTrayToolTip());
  }
  SyncAlertActions();
  // Sets the new tray's state at once instead of waiting for the next health change.
  ShowConnectionState();
}

// Mirrors the stored flags onto both mute actions and the notifications action with signals
// blocked, so setChecked does not re-enter SetMuted or SetNotificationsOn and save again.
void MainWindow::SyncAlertActions() {
  for (QAction* action : {mute_action_, tray_ ? tray_->mute_action() : nullptr}) {
    if (action == nullptr) continue;
    const QSignalBlocker quiet(action);
    action->setChecked(alert_prefs_.muted);
  }
  if (tray_) {
    const QSignalBlocker quiet(tray_->notifications_action());
    tray_->notifications_action()->setChecked(alert_prefs_.notifications);
  }
}

void MainWindow::AlertOn(const LoggedEvents& events) {
  // Only events that pass the quiet period ring or notify; when none pass, nothing happens, and
  // being muted skips only the alarm.
  const std::vector<PositionEvent> alerting = quiet_.Filter(events.events, services_.clock->Now());
  if (alerting.empty()) return;
  if (!alert_prefs_.muted) SwitchAlarmOn();
  // One notification per batch, and only when the window cannot be seen to flash.
  const bool window_out_of_sight = !isActiveWindow() || isMinimized();
  if (alert_prefs_.notifications && notifier_ != nullptr && notifier_->CanNotify() &&
      window_out_of_sight) {
    // Remembered for ShowFromTray when the notification is clicked.
    notification_tab_ = AlertTab(alerting);
    notifier_->Notify(QStringLiteral("Kivo Pex"), QString::fromStdString(AlertSummary(alerting)));
  }
}

// Both mute actions end here, and the preference is written on each change.
void MainWindow::SetMuted(bool muted) {
  alert_prefs_.muted = muted;
  if (muted) {
    // A running alarm stops at once; the rows go on flashing.
    alarm_cycle_.SwitchOff();
    sound_timer_.stop();
    services_.alarm->StopAlarm();
  }
  SyncAlertActions();
  SaveAlertPreferences();
}

void MainWindow::SetNotificationsOn(bool on) {
  alert_prefs_.notifications = on;
  SyncAlertActions();
  SaveAlertPreferences();
}

void MainWindow::ApplyAlertPreferences(const AlertPreferences& prefs) {
  // Computed before alert_prefs_ is replaced, since it compares the old flag with the new; only a
  // switch to muted goes through SetMuted to stop a running alarm.
  const bool mute_now = prefs.muted && !alert_prefs_.muted;
  alert_prefs_ = prefs;
  quiet_.SetSeconds(prefs.quiet_seconds);
  services_.alarm->ChooseSound(QString::fromStdString(prefs.alarm_file), prefs.volume);
  if (mute_now) {
    SetMuted(true);  // saves
    return;
  }
  SyncAlertActions();
  SaveAlertPreferences();
}

void MainWindow::SaveAlertPreferences() {
  const SettingsResult written = WriteAlertPreferences(*services_.settings, alert_prefs_);
  if (!written.ok) services_.prompter->ShowError(this, QString::fromStdString(written.error));
}

// A minimized window is restored before being shown, raised and activated; the tab changes only
// for a real tab index and after StartRunning.
void MainWindow::ShowFromTray(int tab) {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  if (tab >= 0 && running_) SelectTab(tab);
}

void MainWindow::ShowAlertPreferencesDialog() {
  // Notifications count as possible when there is no notifier yet (before ShowTray) or the
  // notifier can notify.
  AlertPreferencesDialog dialog(this, alert_prefs_, notifier_ == nullptr || notifier_->CanNotify());
  if (dialog.exec() == QDialog::Accepted) ApplyAlertPreferences(dialog.preferences());
}

void MainWindow::KeepOnDisk(const LoggedEvents& events) {
  if (!journal_) return;
  const std::vector<std::string> lines(events.lines.begin(), events.lines.end());
  std::string error;
  // A success returns quietly, and so does any failure after the first one was reported.
  if (journal_->Record(lines, events.events, services_.clock->Now(), error) || journal_error_shown_) {
    return;
  }
  // Said once; the window's log goes on, whatever the disk does.
  journal_error_shown_ = true;
  LogConnectionLine("  [" + FormatTimeColons(services_.clock->Now()) + "]  " + error);
}

void MainWindow::OpenTodayLog() {
  if (journal_) {
    services_.urls->Open(QUrl::fromLocalFile(TextOf(journal_->DayLogPath(services_.clock->Now()))));
  }
}

void MainWindow::OpenLogFolder() {
  if (journal_) services_.urls->Open(QUrl::fromLocalFile(TextOf(journal_->folder())));
}

// The failure is returned in `error` rather than shown, so the caller decides how to report it.
bool MainWindow::ExportTodayCsv(const QString& path, QString& error) {
  if (!journal_) {
    error = QStringLiteral("이벤트 로그를 디스크에 두지 않고 있습니다");
    return false;
  }
  std::string why;
  if (journal_->ExportDayCsv(services_.clock->Now(), PathOf(path), why)) return true;
  error = QString::fromStdString(why);
  return false;
}

void MainWindow::ChooseCsvExport() {
  // Suggests today's CSV file name in the documents folder; a cancelled dialog gives an empty path
  // and nothing is exported.
  const QString suggested =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QString::fromStdString(DayCsvFileName(services_.clock->Now())));
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("오늘 기록 CSV 저장"),
                                                    suggested, QStringLiteral("CSV (*.csv)"));
  if (path.isEmpty()) return;
  QString error;
  if (!ExportTodayCsv(path, error)) services_.prompter->ShowError(this, error);
}

}  // namespace pex
