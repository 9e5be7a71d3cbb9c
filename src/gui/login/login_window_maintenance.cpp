// The login window's account maintenance panels: password change, new member
// and password reset. The checks and the meaning of the replies live in
// maintenance_rules; here they are wired to the widgets.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "gui/login/login_window.h"

namespace pex {
namespace {

std::string Typed(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

void TFormLogin::BuildMaintenancePanels() {
  pnl_new_pass_ = BuildNewPassPanel(this);
  pnl_new_id_ = BuildNewIdPanel(this);
  pnl_forget_pass_ = BuildForgetPassPanel(this);

  connect(sbtn_new_pass_, &QPushButton::clicked, this, &TFormLogin::SBtnNewPassClick);
  connect(pnl_new_pass_.btn_chg_pass, &QPushButton::clicked, this, &TFormLogin::BtnChgPassClick);
  connect(pnl_new_pass_.btn_return, &QPushButton::clicked, this, &TFormLogin::BtnReturnClick);

  connect(sbtn_new_id_, &QPushButton::clicked, this, &TFormLogin::SBtnNewIDClick);
  // Every change of a tick, by hand or by the panel opening, re-decides the button.
  connect(pnl_new_id_.cbox_confirm1, &QCheckBox::toggled, this, &TFormLogin::CBoxConfirmClick);
  connect(pnl_new_id_.cbox_confirm2, &QCheckBox::toggled, this, &TFormLogin::CBoxConfirmClick);
  connect(pnl_new_id_.btn_entry, &QPushButton::clicked, this, &TFormLogin::BtnEntryClick);
  connect(pnl_new_id_.btn_exit_ent, &QPushButton::clicked, this, &TFormLogin::BtnExitEntClick);
  pnl_new_id_.btn_entry->setEnabled(false);

  connect(btn_forget_pass_, &QPushButton::clicked, this, &TFormLogin::BtnForgetPassClick);
  connect(pnl_forget_pass_.btn_forget_ok, &QPushButton::clicked, this,
          &TFormLogin::BtnForgetOKClick);
  connect(pnl_forget_pass_.btn_forget_cancel, &QPushButton::clicked, this,
          &TFormLogin::BtnForgetCancelClick);
}

void TFormLogin::ShowPanel(LoginPanel panel) {
  // The window is enlarged exactly while the new-member panel is shown, so a
  // reply or a cancel can never shrink it twice or leave it enlarged.
  const WindowChange change = WindowChangeFor(enlarged_, panel);
  if (change.height != 0) {
    enlarged_ = panel == LoginPanel::kNewId;
    const QPoint top_left = pos();
    setFixedSize(width(), height() + change.height);
    move(top_left.x(), top_left.y() + change.top);
  }
  const std::pair<LoginPanel, QWidget*> panels[] = {
      {LoginPanel::kLogin, pnl_login_},
      {LoginPanel::kNewPass, pnl_new_pass_.panel},
      {LoginPanel::kNewId, pnl_new_id_.panel},
      {LoginPanel::kForgetPass, pnl_forget_pass_.panel},
  };
  for (const auto& [which, widget] : panels) {
    if (which != LoginPanel::kLogin) widget->setGeometry(rect());
    widget->setVisible(which == panel);
  }
  current_panel_ = panel;
}

QLineEdit* TFormLogin::FieldEdit(LoginField field) const {
  switch (field) {
    case LoginField::kNone: return nullptr;
    case LoginField::kPassWd: return edt_pass_wd_;
    case LoginField::kPassId: return pnl_new_pass_.edt_pass_id;
    case LoginField::kOrgPass: return pnl_new_pass_.edt_org_pass;
    case LoginField::kNewPass1: return pnl_new_pass_.edt_new_pass1;
    case LoginField::kNewPass2: return pnl_new_pass_.edt_new_pass2;
    case LoginField::kNewId: return pnl_new_id_.edt_new_id;
    case LoginField::kNewName: return pnl_new_id_.edt_new_name;
    case LoginField::kNewPhone: return pnl_new_id_.edt_new_phone;
    case LoginField::kForgetId: return pnl_forget_pass_.edt_forget_id;
    case LoginField::kForgetName: return pnl_forget_pass_.edt_forget_name;
    case LoginField::kForgetPhone: return pnl_forget_pass_.edt_forget_phone;
  }
  return nullptr;
}

void TFormLogin::ApplyFieldEffect(const FieldEffect& effect) {
  for (LoginField field : effect.cleared) FieldEdit(field)->clear();
  if (QLineEdit* edit = FieldEdit(effect.select_all)) edit->selectAll();
  if (QLineEdit* edit = FieldEdit(effect.focus)) edit->setFocus();
}

void TFormLogin::OnMaintenanceReply(const AccountRecord& record) {
  const ReplyOutcome outcome = MaintenanceReplyOutcome(record);
  if (!outcome.recognised) return;
  services_.prompter->Inform(this, QString::fromStdString(outcome.message));
  if (outcome.back_to_login) ShowPanel(LoginPanel::kLogin);
  ApplyFieldEffect(outcome.effect);
}

void TFormLogin::SBtnNewPassClick() {
  ShowPanel(LoginPanel::kNewPass);
  pnl_new_pass_.edt_pass_id->setText(edt_user_id_->text());
  pnl_new_pass_.edt_org_pass->setFocus();
}

void TFormLogin::BtnChgPassClick() {
  const ChangePasswordForm form{Typed(pnl_new_pass_.edt_pass_id), Typed(pnl_new_pass_.edt_org_pass),
                                Typed(pnl_new_pass_.edt_new_pass1),
                                Typed(pnl_new_pass_.edt_new_pass2)};
  const FormCheck check = CheckChangePassword(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  SendRecord(ChangePasswordRequest(form));
}

void TFormLogin::BtnReturnClick() { ShowPanel(LoginPanel::kLogin); }

void TFormLogin::SBtnNewIDClick() {
  ShowPanel(LoginPanel::kNewId);
  pnl_new_id_.cbox_confirm1->setChecked(false);
  pnl_new_id_.cbox_confirm2->setChecked(false);
  pnl_new_id_.btn_entry->setEnabled(false);
  pnl_new_id_.edt_new_id->setFocus();
}

void TFormLogin::CBoxConfirmClick() {
  pnl_new_id_.btn_entry->setEnabled(pnl_new_id_.cbox_confirm1->isChecked() &&
                                    pnl_new_id_.cbox_confirm2->isChecked());
}

void TFormLogin::BtnEntryClick() {
  const NewMemberForm form{Typed(pnl_new_id_.edt_new_id), Typed(pnl_new_id_.edt_new_name),
                           Typed(pnl_new_id_.edt_new_phone)};
  const FormCheck check = CheckNewMember(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  SendRecord(NewMemberRequest(form));
}

void TFormLogin::BtnExitEntClick() { ShowPanel(LoginPanel::kLogin); }

void TFormLogin::BtnForgetPassClick() {
  ShowPanel(LoginPanel::kForgetPass);
  pnl_forget_pass_.edt_forget_id->setText(edt_user_id_->text());
  pnl_forget_pass_.edt_forget_name->setFocus();
}

void TFormLogin::BtnForgetOKClick() {
  const ResetPasswordForm form{Typed(pnl_forget_pass_.edt_forget_id),
                               Typed(pnl_forget_pass_.edt_forget_name),
                               Typed(pnl_forget_pass_.edt_forget_phone)};
  const FormCheck check = CheckResetPassword(form);
  if (!check.passed) {
    services_.prompter->Inform(this, QString::fromStdString(check.message));
    ApplyFieldEffect(check.effect);
    return;
  }
  SendRecord(ResetPasswordRequest(form));
}

void TFormLogin::BtnForgetCancelClick() { ShowPanel(LoginPanel::kLogin); }

}  // namespace pex
