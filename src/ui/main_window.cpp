/*
 * Builds the fixed-size main window with a header panel and a server label, then runs start-up in
 * FormCreate. Start-up creates the login window, waits briefly while events are handled, checks
 * for termination and for a failed connection, and runs the login dialog modally. Only after a
 * login is accepted does it apply the chosen server. Closing writes the login window's preferences
 * unless termination was requested.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QUrl>

#include "account/account_record.h"
#include "account/login_window.h"
#include "core/cp949.h"
#include "ui/fonts.h"
#include "ui/wait_with_messages.h"

namespace pex {
namespace {

// 0.3 s, i.e. 300 ms of handled events before the login dialog opens.
constexpr double kServerListWaitSeconds = 0.3;

void FillBackground(QWidget* widget, const QColor& colour) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
}

}  // namespace

TFormSigSvr::TFormSigSvr(const ClientConfig& config, const ClientServices& services)
    : config_(config), services_(services) {
  setObjectName(QStringLiteral("TFormSigSvr"));
  web_host_ = QUrl(QString::fromStdString(config_.web_base)).host();
  setWindowTitle(QStringLiteral("%1 (%2)").arg(QLatin1String(kProgramName), web_host_));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(GulimPoints(9));
  move(424, 158);
  // The size is fixed before BuildLayout, which takes the header's width from width(), here 968.
  setFixedSize(968, 578);
  BuildLayout();
}

TFormSigSvr::~TFormSigSvr() = default;

void TFormSigSvr::BuildLayout() {
  pnl_head_ = new QWidget(this);
  pnl_head_->setObjectName(QStringLiteral("PnlHead"));
  pnl_head_->setGeometry(0, 0, width(), 23);
  FillBackground(pnl_head_, QColor(233, 233, 233));

  pnl_server_ = new QLabel(pnl_head_);
  pnl_server_->setObjectName(QStringLiteral("PnlServer"));
  pnl_server_->setGeometry(0, 0, 225, 23);
  pnl_server_->setAlignment(Qt::AlignCenter);
  // Plain text, so a server name is never read as rich text.
  pnl_server_->setTextFormat(Qt::PlainText);
  FillBackground(pnl_server_, Qt::white);
}

bool TFormSigSvr::FormCreate() {
  // From here on the title also carries the program version.
  setWindowTitle(QStringLiteral("%1 %2 (%3)")
                     .arg(QLatin1String(kProgramName), QLatin1String(kProgramVersion), web_host_));

  login_ = std::make_unique<TFormLogin>(config_, services_);
  login_->FormCreate();

  WaitWithMessages(kServerListWaitSeconds);

  // An accepted update, a forced logout or an unreachable account service
  // during the wait end start-up here; so does any login result but OK.
  if (services_.lifecycle->termination_requested() || login_->connection_failed()) {
    services_.lifecycle->RequestTermination();
    return false;
  }
  // Termination is checked again after the dialog, since a request can arrive while it is open.
  if (login_->exec() != QDialog::Accepted || services_.lifecycle->termination_requested()) {
    services_.lifecycle->RequestTermination();
    return false;
  }

  // Stays on top only after a successful login.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  ApplyChosenServer();
  return true;
}

void TFormSigSvr::ApplyChosenServer() {
  const int i = login_->SelectedServer();
  // An index outside 0..kMaxServers-1 changes nothing, so market_address_ stays empty.
  if (i < 0 || i >= kMaxServers) return;
  // The server list is decoded from the login window's record at this point, and the name is
  // converted from CP949 for the label.
  const ServerList list = DecodeServerList(login_->server_list_record());
  market_address_ = list.addresses[i];
  pnl_server_->setText(QString::fromStdString(Cp949ToUtf8(list.names[i])));
}

void TFormSigSvr::closeEvent(QCloseEvent* event) {
  // Settings are written before the base class handles the close.
  FormClose();
  QWidget::closeEvent(event);
}

void TFormSigSvr::FormClose() {
  // Nothing is written after a termination request, or when FormCreate never created the login
  // window.
  if (services_.lifecycle->termination_requested() || !login_) return;
  const SettingsResult written = WriteSettings(*services_.settings, login_->preferences());
  // The error is shown, but the close goes ahead.
  if (!written.ok) services_.prompter->ShowError(this, QString::fromStdString(written.error));
}

}  // namespace pex
