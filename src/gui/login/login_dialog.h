#pragma once

#include <QDialog>
#include <QTimer>

#include "gui/login/maintenance_panels.h"
#include "gui/platform/client_services.h"
#include "model/account/account_record.h"
#include "model/account/maintenance_rules.h"
#include "model/settings/preferences.h"
#include "session/account_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace pex {

// The login dialog: a view over the account session. It shows the server
// list with the service's notice, fills in the remembered values, sends the
// login and the three maintenance requests, and answers their replies. It
// closes as accepted once the login succeeded.
class LoginDialog : public QDialog {
  Q_OBJECT

 public:
  LoginDialog(AccountSession& session, Preferences& preferences, const ClientServices& services,
              QWidget* parent = nullptr);
  ~LoginDialog() override;

  // The server chosen in the selector (-1 when none is).
  int SelectedServer() const;
  // The panel shown now (one of the four at any time).
  LoginPanel CurrentPanel() const { return current_panel_; }
  const ClientServices& services() const { return services_; }

 public slots:
  // Closing the dialog stops the notice ticker.
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLoginPanel();
  void BuildMaintenancePanels();

  void OnServerList(const AccountRecord& record);
  void OnLoginReply(const AccountRecord& record);
  void OnConnectionFailed();

  void OnConnectClicked();
  void OnCancelClicked();
  void OnPasswordKeyDown(QKeyEvent* event);
  void ScrollNotice();

  // The account maintenance panels (login_window_maintenance.cpp).
  void ShowPanel(LoginPanel panel);
  QLineEdit* FieldEdit(LoginField field) const;
  void ApplyFieldEffect(const FieldEffect& effect);
  void OnMaintenanceReply(const AccountRecord& record);
  void OnChangePasswordClicked();
  void OnSubmitPasswordChangeClicked();
  void OnPasswordChangeReturnClicked();
  void OnNewMemberClicked();
  void OnConsentToggled();
  void OnRegisterClicked();
  void OnRegisterCancelClicked();
  void OnForgotPasswordClicked();
  void OnResetPasswordClicked();
  void OnResetCancelClicked();

  AccountSession& session_;
  Preferences& prefs_;
  ClientServices services_;
  QTimer notice_timer_{this};

  QWidget* login_panel_ = nullptr;
  QPushButton* new_member_button_ = nullptr;
  QPushButton* change_password_button_ = nullptr;
  QPushButton* forgot_password_button_ = nullptr;
  QLineEdit* user_id_edit_ = nullptr;
  QLineEdit* password_edit_ = nullptr;
  QComboBox* server_combo_ = nullptr;
  QPushButton* connect_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QFrame* notice_strip_ = nullptr;
  QLabel* notice_label_ = nullptr;

  PasswordChangePanel password_change_panel_;
  NewMemberPanel new_member_panel_;
  PasswordResetPanel password_reset_panel_;
  LoginPanel current_panel_ = LoginPanel::kLogin;
  bool enlarged_ = false;  // the window is taller for the new-member panel
};

}  // namespace pex
