// The login window's account maintenance panels: password change, new member
// and password reset. The checks and the meaning of the replies live in
// maintenance_rules; here they are wired to the widgets.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "gui/login/login_dialog.h"

namespace pex {
namespace {

// The typed text as UTF-8 bytes, the form in which the check and request builders receive it.
std::string Typed(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

// Builds the three panels as children of the dialog, then wires the three top buttons made in
// BuildLoginPanel, which must therefore already have run.
void LoginDialog::BuildMaintenancePanels() {
  password_change_panel_ = BuildPasswordChangePanel(this);
  new_member_panel_ = BuildNewMemberPanel(this);
  password_reset_panel_ = BuildPasswordResetPanel(this);

  connect(change_password_button_, &QPushButton::clicked, this, &LoginDialog::OnChangePasswordClicked);
  connect(password_change_panel_.change_button, &QPushButton::clicked, this, &LoginDialog::OnSubmitPasswordChangeClicked);
  connect(password_change_panel_.return_button, &QPushButton::clicked, this, &LoginDialog::OnPasswordChangeReturnClicked);

  connect(new_member_button_, &QPushButton::clicked, this, &LoginDialog::OnNewMemberClicked);
  // Every change of a tick, by hand or by the panel opening, re-decides the button.
  connect(new_member_panel_.terms_consent, &QCheckBox::toggled, this, &LoginDialog::OnConsentToggled);
  connect(new_member_panel_.privacy_consent, &QCheckBox::toggled, this, &LoginDialog::OnConsentToggled);
  connect(new_member_panel_.register_button, &QPushButton::clicked, this, &LoginDialog::OnRegisterClicked);
  connect(new_member_panel_.cancel_button, &QPushButton::clicked, this, &LoginDialog::OnRegisterCancelClicked);
  // Register starts disabled; only OnConsentToggled and OnNewMemberClicked change it afterwards.
  new_member_panel_.register_button->setEnabled(false);

  connect(forgot_password_button_, &QPushButton::clicked, this, &LoginDialog::OnForgotPasswordClicked);
  connect(password_reset_panel_.reset_button, &QPushButton::clicked, this,
          &LoginDialog::OnResetPasswordClicked);
  connect(password_reset_panel_.cancel_button, &QPushButton::clicked, this,
          &LoginDialog::OnResetCancelClicked);
}

// From the current enlarged state and the target panel, WindowChangeFor gives how much the fixed
// height grows or shrinks and how far the top moves; a height of zero means no resize.
void LoginDialog::ShowPanel(LoginPanel panel) {
  // The window is enlarged exactly while the new-member panel is shown, so a
  // reply or a cancel can never shrink it twice or leave it enlarged.
  const WindowChange change = WindowChangeFor(enlarged_, panel);
  if (change.height != 0) {
    enlarged_ = panel == LoginPanel::kNewId;
    // The position is read before the resize so that the top moves by change.top from where the
    // window was.
    const QPoint top_left = pos();
    setFixedSize(width(), height() + change.height);
    move(top_left.x(), top_left.y() + change.top);
  }
  const std::pair<LoginPanel, QWidget*> panels[] = {
      {LoginPanel::kLogin, login_panel_},
      {LoginPanel::kNewPass, password_change_panel_.panel},
      {LoginPanel::kNewId, new_member_panel_.panel},
      {LoginPanel::kForgetPass, password_reset_panel_.panel},
  };
  for (const auto& [which, widget] : panels) {
    // Maintenance panels are stretched to the dialog's rect after any resize above; the login
    // panel keeps its own 420x294 geometry. Exactly one of the four ends up visible.
    if (which != LoginPanel::kLogin) widget->setGeometry(rect());
    widget->setVisible(which == panel);
  }
  current_panel_ = panel;
}

// kNone, and any value outside the listed cases, gives null, which ApplyFieldEffect treats as
// nothing to select or focus.
QLineEdit* LoginDialog::FieldEdit(LoginField field) const {
  switch (field) {
    case LoginField::kNone: return nullptr;
    case LoginField::kPassWd: return password_edit_;
    case LoginField::kPassId: return password_change_panel_.user_id;
    case LoginField::kOrgPass: return password_change_panel_.current_password;
    case LoginField::kNewPass1: return password_change_panel_.new_password;
    case LoginField::kNewPass2: return password_change_panel_.new_password_again;
    case LoginField::kNewId: return new_member_panel_.user_id;
    case LoginField::kNewName: return new_member_panel_.name;
    case LoginField::kNewPhone: return new_member_panel_.phone;
    case LoginField::kForgetId: return password_reset_panel_.user_id;
    case LoginField::kForgetName: return password_reset_panel_.name;
    case LoginField::kForgetPhone: return password_reset_panel_.phone;
  }
  return nullptr;
}

void LoginDialog::ApplyFieldEffect(const FieldEffect& effect) {
  // Cleared fields are dereferenced without a null check, so the cleared list must name real
  // fields and never kNone.
  for (LoginField field : effect.cleared) FieldEdit(field)->clear();
  // Selection comes before focus, so a field named by both ends up focused with its text selected.
  if (QLineEdit* edit = FieldEdit(effect.select_all)) edit->selectAll();
  if (QLineEdit* edit = FieldEdit(effect.focus)) edit->setFocus();
}

// Unrecognised replies are dropped without a message. Otherwise the message comes first, then the
// optional return to the login panel, and only then the field effect, so focus can land on a
// widget of the panel now shown.
void LoginDialog::OnMaintenanceReply(const AccountRecord& record) {
  const ReplyOutcome outcome = MaintenanceReplyOutcome(record);
  if (!outcome.recognised) return;
  services_.prompter->Inform(this, QString::fromStdString(outcome.message));
  if (outcome.back_to_login) ShowPanel(LoginPanel::kLogin);
  ApplyFieldEffect(outcome.effect);
}

// Carries over the ID typed on the login panel and starts the user at the current-password field.
void LoginDialog::OnChangePasswordClicked() {
  ShowPanel(LoginPanel::kNewPass);
  password_change_panel_.user_id->setText(user_id_edit_->text());
  password_change_panel_.current_password->setFocus();
}

// The fields are checked locally first: a failed check shows its message, applies its field effect
// and sends nothing. The service's answer comes back through OnMaintenanceReply.
void LoginDialog::OnSubmitPasswordChangeClicked() {
  const ChangePasswordForm form{Typed(password_change_panel_.user_id), Typed(password_change_panel_.current_password),
                                Typed(password_change_panel_.new_password),
                                Typed(password_change_panel_.new_password_again)};
  const FormCheck check = CheckChangePassword(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  session_.Send(ChangePasswordRequest(form));
}

void LoginDialog::OnPasswordChangeReturnClicked() { ShowPanel(LoginPanel::kLogin); }

// Unticking emits toggled only for a box that was ticked, so the button is also disabled directly
// for the case where neither box changes.
void LoginDialog::OnNewMemberClicked() {
  ShowPanel(LoginPanel::kNewId);
  new_member_panel_.terms_consent->setChecked(false);
  new_member_panel_.privacy_consent->setChecked(false);
  new_member_panel_.register_button->setEnabled(false);
  new_member_panel_.user_id->setFocus();
}

// Enabled only while both boxes are ticked: terms ticked with privacy unticked leaves the button
// disabled.
void LoginDialog::OnConsentToggled() {
  new_member_panel_.register_button->setEnabled(new_member_panel_.terms_consent->isChecked() &&
                                    new_member_panel_.privacy_consent->isChecked());
}

// Same check-then-send order as the password change; nothing is sent when the check fails.
void LoginDialog::OnRegisterClicked() {
  const NewMemberForm form{Typed(new_member_panel_.user_id), Typed(new_member_panel_.name),
                           Typed(new_member_panel_.phone)};
  const FormCheck check = CheckNewMember(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  session_.Send(NewMemberRequest(form));
}

void LoginDialog::OnRegisterCancelClicked() { ShowPanel(LoginPanel::kLogin); }

// Carries over the login ID and starts the user at the name field; the phone field keeps whatever
// it held before.
void LoginDialog::OnForgotPasswordClicked() {
  ShowPanel(LoginPanel::kForgetPass);
  password_reset_panel_.user_id->setText(user_id_edit_->text());
  password_reset_panel_.name->setFocus();
}

void LoginDialog::OnResetPasswordClicked() {
  const ResetPasswordForm form{Typed(password_reset_panel_.user_id),
                               Typed(password_reset_panel_.name),
                               Typed(password_reset_panel_.phone)};
  const FormCheck check = CheckResetPassword(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  session_.Send(ResetPasswordRequest(form));
}

void LoginDialog::OnResetCancelClicked() { ShowPanel(LoginPanel::kLogin); }

}  // namespace pex
