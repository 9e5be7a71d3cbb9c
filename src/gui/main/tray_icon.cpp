/*
 * Puts the client in the desktop tray, keeping the icon's picture and tooltip in step with the
 * connection state. The constructor builds the context menu, starts in the connected state and
 * connects only the show action here. It turns a click or double click on the icon into
 * ShowRequested and a click on a notification into NotificationClicked. Outside the constructor,
 * only SetState changes `state_`. Notify reuses the current state's picture as the message icon.
 */
#include "gui/main/tray_icon.h"

#include <QPainter>
#include <QPixmap>

namespace pex {

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), available_(QSystemTrayIcon::isSystemTrayAvailable()) {
  menu_.setObjectName(QStringLiteral("PMenuTray"));
  show_action_ = menu_.addAction(QStringLiteral("창 보기"));
  show_action_->setObjectName(QStringLiteral("MnuTrayShow"));
  menu_.addSeparator();
  mute_action_ = menu_.addAction(QStringLiteral("소리 끄기"));
  mute_action_->setObjectName(QStringLiteral("MnuTrayMute"));
  mute_action_->setCheckable(true);
  notifications_action_ = menu_.addAction(QStringLiteral("알림 표시"));
  notifications_action_->setObjectName(QStringLiteral("MnuTrayNotify"));
  notifications_action_->setCheckable(true);
  open_log_action_ = menu_.addAction(QStringLiteral("오늘 로그 열기"));
  open_log_action_->setObjectName(QStringLiteral("MnuTrayLog"));
  menu_.addSeparator();
  quit_action_ = menu_.addAction(QStringLiteral("종료"));
  quit_action_->setObjectName(QStringLiteral("MnuTrayQuit"));

  icon_.setContextMenu(&menu_);
  // Called before show() so the icon already has a picture and tooltip when it first appears.
  SetState(TrayState::kConnected);
  connect(show_action_, &QAction::triggered, this, &TrayIcon::ShowRequested);
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // A single click or a double click brings the window up; a context click opens the menu
    // instead.
    if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) emit ShowRequested();
  });
  connect(&icon_, &QSystemTrayIcon::messageClicked, this, &TrayIcon::NotificationClicked);
  if (available_) icon_.show();
}

bool TrayIcon::CanNotify() const { return available_ && QSystemTrayIcon::supportsMessages(); }

void TrayIcon::Notify(const QString& title, const QString& text) {
  // 10000 ms is the display time asked of the desktop, and the message carries the current state's
  // picture.
  icon_.showMessage(title, text, IconFor(state_), 10000);
}

void TrayIcon::SetState(TrayState state) {
  state_ = state;
  icon_.setIcon(IconFor(state));
  icon_.setToolTip(ToolTipFor(state));
}

QIcon TrayIcon::IconFor(TrayState state) {
  // The program's icon with a dot in the corner: green connected, amber while
  // a feed connects again, grey logged out.
  QPixmap picture(QStringLiteral(":/icons/kivopex-32.png"));
  if (picture.isNull()) {
    picture = QPixmap(32, 32);
    picture.fill(QColor(0x2B, 0x4C, 0x7E));
  }
  const QColor dot = state == TrayState::kConnected      ? QColor(0x2E, 0xB8, 0x4B)
                     : state == TrayState::kReconnecting ? QColor(0xF2, 0xA1, 0x1F)
                                                         : QColor(0x8A, 0x8A, 0x8A);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 2));
  painter.setBrush(dot);
  painter.drawEllipse(QRectF(picture.width() * 0.5, picture.height() * 0.5,
                             picture.width() * 0.46, picture.height() * 0.46));
  return QIcon(picture);
}

QString TrayIcon::ToolTipFor(TrayState state) {
  switch (state) {
    case TrayState::kConnected: return QStringLiteral("Kivo Pex · 연결됨");
    case TrayState::kReconnecting: return QStringLiteral("Kivo Pex · 재연결 중");
    case TrayState::kLoggedOut: return QStringLiteral("Kivo Pex · 로그인 해제됨");
  }
  // Reached only for a value outside the three cases, which gets an empty tooltip.
  return QString();
}

QString NoTrayToolTip() {
  return QStringLiteral("이 데스크톱에는 알림 영역(트레이)이 없어 쓸 수 없습니다");
}

}  // namespace pex
