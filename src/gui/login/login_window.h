#pragma once

#include <QDialog>
#include <QTcpSocket>
#include <QTimer>
#include <deque>

#include "model/account/account_record.h"
#include "gui/login/maintenance_panels.h"
#include "model/account/maintenance_rules.h"
#include "core/client_config.h"
#include "core/record_reassembler.h"
#include "model/settings/preferences.h"
#include "gui/platform/client_services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

namespace pex {

// The login dialog. It fetches the server list, logs the member in and then
// stays alive, hidden, for the whole run: it keeps the remembered values and
// the server list, and its account connection ends the process on a forced
// logout at any time.
class TFormLogin : public QDialog {
  Q_OBJECT

 public:
  TFormLogin(const ClientConfig& config, const ClientServices& services, QWidget* parent = nullptr);
  ~TFormLogin() override;

  // The update check, then the account connection. Returns what the update
  // check decided; an accepted update has already asked the process to end.
  UpdateOutcome FormCreate();

  // The remembered values, as read at the server list and changed by a login.
  Preferences& preferences() { return prefs_; }
  // The whole last server-list record (empty before one arrived).
  const AccountRecord& server_list_record() const { return server_list_record_; }
  int SelectedServer() const;
  // True once the account service could not be reached.
  bool connection_failed() const { return connection_failed_; }

  // The panel shown now (one of the four at any time).
  LoginPanel CurrentPanel() const { return current_panel_; }

  QTcpSocket& CSockLogin() { return socket_; }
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
  void SendRecord(const AccountRecord& record);

  void CSockLoginConnect();
  void CSockLoginRead();
  void CSockLoginError(QAbstractSocket::SocketError error);
  void HandlePendingRecords();
  void HandleRecord(const AccountRecord& record);
  void OnServerList(const AccountRecord& record);
  void OnLoginReply(const AccountRecord& record);
  void OnForcedLogout(const QString& message);

  void BtnOKClick();
  void BtnCancelClick();
  void EdtPassWdKeyDown(QKeyEvent* event);
  void TimerNotiTimer();

  // The account maintenance panels (login_window_maintenance.cpp).
  void ShowPanel(LoginPanel panel);
  QLineEdit* FieldEdit(LoginField field) const;
  void ApplyFieldEffect(const FieldEffect& effect);
  void OnMaintenanceReply(const AccountRecord& record);
  void SBtnNewPassClick();
  void BtnChgPassClick();
  void BtnReturnClick();
  void SBtnNewIDClick();
  void CBoxConfirmClick();
  void BtnEntryClick();
  void BtnExitEntClick();
  void BtnForgetPassClick();
  void BtnForgetOKClick();
  void BtnForgetCancelClick();

  ClientConfig config_;
  ClientServices services_;
  Preferences prefs_;
  AccountRecord server_list_record_;
  bool connection_failed_ = false;

  QTcpSocket socket_{this};
  RecordReassembler reassembler_{kAccountRecordSize};
  std::deque<AccountRecord> pending_;
  QTimer timer_noti_{this};

  QWidget* pnl_login_ = nullptr;
  QPushButton* sbtn_new_id_ = nullptr;
  QPushButton* sbtn_new_pass_ = nullptr;
  QPushButton* btn_forget_pass_ = nullptr;
  QLineEdit* edt_user_id_ = nullptr;
  QLineEdit* edt_pass_wd_ = nullptr;
  QComboBox* cbox_server_ = nullptr;
  QPushButton* btn_ok_ = nullptr;
  QPushButton* btn_cancel_ = nullptr;
  QFrame* pnl_noti_msg_ = nullptr;
  QLabel* lbl_noti_msg_ = nullptr;

  NewPassPanel pnl_new_pass_;
  NewIdPanel pnl_new_id_;
  ForgetPassPanel pnl_forget_pass_;
  LoginPanel current_panel_ = LoginPanel::kLogin;
  bool enlarged_ = false;  // the window is taller for the new-member panel
};

}  // namespace pex
