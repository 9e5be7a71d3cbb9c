/*
 * Edits a copy of the alert preferences in a modal form: mute, alarm file, volume, desktop
 * notifications, the per-stock quiet interval and how long the log is kept. The constructor loads
 * every control from the given values, and the controls then hold the state. preferences() reads
 * them back into a fresh struct once the dialog is accepted. The alarm file is the one value kept
 * aside in alarm_file_, because its box shows a caption rather than an empty path when the default
 * is meant.
 */
#include "gui/main/alert_preferences_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/main/tray_icon.h"
#include "gui/platform/fonts.h"

namespace pex {

AlertPreferencesDialog::AlertPreferencesDialog(QWidget* parent, const AlertPreferences& prefs,
                                               bool notifications_possible)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DlgAlerts"));
  setWindowTitle(QStringLiteral("알림 설정"));
  setFont(GulimPoints(9));

  mute_box_ = new QCheckBox(QStringLiteral("알람 소리 끄기 (줄 깜박임과 로그는 그대로)"), this);
  mute_box_->setObjectName(QStringLiteral("ChkMute"));
  mute_box_->setChecked(prefs.muted);

  alarm_file_edit_ = new QLineEdit(this);
  alarm_file_edit_->setObjectName(QStringLiteral("EdtAlarmFile"));
  alarm_file_edit_->setReadOnly(true);
  auto* choose = new QPushButton(QStringLiteral("찾기…"), this);
  choose->setObjectName(QStringLiteral("BtnAlarmFile"));
  auto* usual = new QPushButton(QStringLiteral("기본"), this);
  usual->setObjectName(QStringLiteral("BtnAlarmDefault"));
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(alarm_file_edit_, 1);
  file_row->addWidget(choose);
  file_row->addWidget(usual);
  // An empty path means the default sound: ShowAlarmFile keeps alarm_file_ empty and only the
  // box's text names the default.
  ShowAlarmFile(QString::fromStdString(prefs.alarm_file));
  connect(choose, &QPushButton::clicked, this, &AlertPreferencesDialog::ChooseAlarmFile);
  // The "기본" button is the only way back to the default, since cancelling the file chooser leaves
  // the choice unchanged.
  connect(usual, &QPushButton::clicked, this, [this] { ShowAlarmFile(QString()); });

  volume_slider_ = new QSlider(Qt::Horizontal, this);
  volume_slider_->setObjectName(QStringLiteral("SldVolume"));
  volume_slider_->setRange(0, 100);
  volume_slider_->setValue(prefs.volume);
  volume_label_ = new QLabel(this);
  volume_label_->setMinimumWidth(36);
  auto* volume_row = new QHBoxLayout;
  volume_row->addWidget(volume_slider_, 1);
  volume_row->addWidget(volume_label_);
  const auto show_volume = [this](int value) { volume_label_->setText(QStringLiteral("%1%").arg(value)); };
  // setValue ran before the connection, so the label is filled once by hand. After that, each
  // slider move rewrites it, e.g. 40 shows "40%".
  show_volume(prefs.volume);
  connect(volume_slider_, &QSlider::valueChanged, this, show_volume);

  notify_box_ = new QCheckBox(QStringLiteral("창이 가려졌을 때 진입·청산을 알림으로 표시"), this);
  notify_box_->setObjectName(QStringLiteral("ChkNotify"));
  // With no tray the box is disabled and unticked, so preferences() reports notifications off even
  // when the stored value was on.
  notify_box_->setChecked(prefs.notifications && notifications_possible);
  notify_box_->setEnabled(notifications_possible);
  if (!notifications_possible) notify_box_->setToolTip(NoTrayToolTip());

  quiet_spin_ = new QSpinBox(this);
  quiet_spin_->setObjectName(QStringLiteral("SpnQuiet"));
  quiet_spin_->setRange(0, 3600);
  quiet_spin_->setSuffix(QStringLiteral(" 초"));
  // A value of 0 shows the special text instead of "0 초", meaning no quiet period. The spin box
  // clamps stored values to 0..3600, e.g. 5000 appears as 3600.
  quiet_spin_->setSpecialValueText(QStringLiteral("끔"));
  quiet_spin_->setValue(prefs.quiet_seconds);
  quiet_spin_->setToolTip(QStringLiteral("같은 종목의 소리와 알림을 이 시간 안에는 되풀이하지 않습니다"));

  keep_days_spin_ = new QSpinBox(this);
  keep_days_spin_->setObjectName(QStringLiteral("SpnKeepDays"));
  // The lower bound of 1 means a stored 0 is shown, and returned, as 1 day.
  keep_days_spin_->setRange(1, 3650);
  keep_days_spin_->setSuffix(QStringLiteral(" 일"));
  keep_days_spin_->setValue(prefs.log_keep_days);

  auto* form = new QFormLayout;
  form->addRow(mute_box_);
  form->addRow(QStringLiteral("알람 소리"), file_row);
  form->addRow(QStringLiteral("볼륨"), volume_row);
  form->addRow(notify_box_);
  form->addRow(QStringLiteral("같은 종목 알림 간격"), quiet_spin_);
  form->addRow(QStringLiteral("로그 보관"), keep_days_spin_);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("BtnOK"));
  buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("BtnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setFixedWidth(460);
}

void AlertPreferencesDialog::ShowAlarmFile(const QString& file) {
  alarm_file_ = file;
  // The box is read-only and only ever written here, so its text can't drift from alarm_file_.
  alarm_file_edit_->setText(file.isEmpty() ? QStringLiteral("기본 (alarm.wav)") : file);
}

void AlertPreferencesDialog::ChooseAlarmFile() {
  // The chooser opens at the current file and lists only .wav files. A cancel returns an empty
  // string, which is ignored.
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("알람 소리 고르기"),
                                                    alarm_file_, QStringLiteral("WAV (*.wav)"));
  if (!file.isEmpty()) ShowAlarmFile(file);
}

// Builds a new struct purely from the controls. The alarm file comes from alarm_file_, not from
// the box's display text, so the default is returned as an empty string.
AlertPreferences AlertPreferencesDialog::preferences() const {
  AlertPreferences prefs;
  prefs.muted = mute_box_->isChecked();
  prefs.alarm_file = alarm_file_.toStdString();
  prefs.volume = volume_slider_->value();
  prefs.notifications = notify_box_->isChecked();
  prefs.quiet_seconds = quiet_spin_->value();
  prefs.log_keep_days = keep_days_spin_->value();
  return prefs;
}

}  // namespace pex
