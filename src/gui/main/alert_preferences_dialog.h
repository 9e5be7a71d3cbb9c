#pragma once

#include <QDialog>

#include "model/settings/alert_preferences.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace pex {

// "알림 설정": how the alerts reach the trader (mute, the alarm's file and
// volume, desktop notifications, the per-stock quiet period) and how many
// days of the event log are kept. A dialog of its own, so the main window's
// three layouts stay as they are.
class AlertPreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // `notifications_possible` false: the desktop has no tray, and the choice is
  // disabled with a tooltip saying why.
  AlertPreferencesDialog(QWidget* parent, const AlertPreferences& prefs,
                         bool notifications_possible);

  AlertPreferences preferences() const;

 private:
  void ChooseAlarmFile();
  void ShowAlarmFile(const QString& file);

  QString alarm_file_;
  QCheckBox* mute_box_;
  QLineEdit* alarm_file_edit_;
  QSlider* volume_slider_;
  QLabel* volume_label_;
  QCheckBox* notify_box_;
  QSpinBox* quiet_spin_;
  QSpinBox* keep_days_spin_;
};

}  // namespace pex
