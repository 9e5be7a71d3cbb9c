#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include "gui/platform/notifier.h"

namespace pex {

// What the tray icon's picture and tooltip say.
enum class TrayState { kConnected, kReconnecting, kLoggedOut };

// The client in the desktop's tray, where the desktop has one: a picture and
// tooltip of the connection state, a click that brings the main window up,
// and a menu (show, mute, notifications on/off, today's log, quit). It shows
// the desktop notifications too. Without a tray on the desktop it stays
// hidden and says so (available()).
class TrayIcon : public QObject, public Notifier {
  Q_OBJECT

 public:
  explicit TrayIcon(QObject* parent = nullptr);

  bool available() const { return available_; }
  bool CanNotify() const override;
  void Notify(const QString& title, const QString& text) override;

  void SetState(TrayState state);
  TrayState state() const { return state_; }
  QString toolTip() const { return icon_.toolTip(); }
  static QIcon IconFor(TrayState state);
  static QString ToolTipFor(TrayState state);

  QMenu* menu() { return &menu_; }
  QAction* show_action() const { return show_action_; }
  QAction* mute_action() const { return mute_action_; }
  QAction* notifications_action() const { return notifications_action_; }
  QAction* open_log_action() const { return open_log_action_; }
  QAction* quit_action() const { return quit_action_; }

 signals:
  void ShowRequested();
  void NotificationClicked();

 private:
  bool available_;
  TrayState state_ = TrayState::kConnected;
  QSystemTrayIcon icon_;
  QMenu menu_;
  QAction* show_action_;
  QAction* mute_action_;
  QAction* notifications_action_;
  QAction* open_log_action_;
  QAction* quit_action_;
};

// The tooltip of what needs a tray when the desktop has none.
QString NoTrayToolTip();

}  // namespace pex
