/*
 * Runs one client's start-up and reacts to the account session's logout signals. The constructor
 * builds the sessions and the main window and connects three account signals to handlers. Start
 * sets reconnection, runs the update check, connects the account service, waits briefly, then
 * shows the login dialog. Once the dialog is accepted, StartFeeds connects the market feed to the
 * chosen server and the strategy feed to its configured host. Each path where Start returns false
 * first asks the lifecycle to terminate.
 */
#include "app/client.h"

#include "core/cp949.h"
#include "model/account/login_rules.h"
#include "session/log_categories.h"
#include "session/wait_with_messages.h"

namespace pex {
namespace {

// How long start-up lets the account service answer before the login dialog shows.
constexpr double kServerListWaitSeconds = 0.3;

const QString kForcedDuplicateText =
    QStringLiteral("다른 PC에서 중복 접속에 의해 강제 종료되었습니다.");
const QString kForcedOutText = QStringLiteral("관리자에 의해 강제 종료되었습니다.");


}  // namespace

Client::Client(const ClientConfig& config, const ClientServices& services)
    : config_(config),
      services_(services),
      account_(config),
      market_(*services.clock),
      strategy_(*services.clock),
      main_window_(std::make_unique<MainWindow>(config, services, market_, strategy_,
                                                preferences_)) {
  connect(&account_, &AccountSession::ForcedLogout, this, &Client::OnForcedLogout);
  connect(&account_, &AccountSession::Relogged, this, &Client::OnRelogged);
  connect(&account_, &AccountSession::ReloginRefused, this, &Client::OnReloginRefused);
}

Client::~Client() = default;

bool Client::Start() {
  main_window_->ShowVersionInCaption();
  login_dialog_ = std::make_unique<LoginDialog>(account_, preferences_, services_);

  // Reconnection needs both the command line's and the settings' consent.
  const bool reconnect = config_.reconnect && ReadReconnectPreference(*services_.settings);
  account_.SetReconnect(reconnect);
  market_.SetReconnect(reconnect);
  strategy_.SetReconnect(reconnect);

  // An update being installed only requests termination here; the account service is still
  // connected, and the termination check after the wait makes Start return false.
  if (RunUpdateCheck(*services_.update, config_.web_base) == UpdateOutcome::kInstalling) {
    services_.lifecycle->RequestTermination();
  }
  account_.Connect();
  WaitWithMessages(kServerListWaitSeconds);

  // An accepted update, a forced logout or an unreachable account service
  // during the wait end start-up here; so does any login result but OK.
  if (services_.lifecycle->termination_requested() || account_.connection_failed()) {
    services_.lifecycle->RequestTermination();
    return false;
  }
  if (login_dialog_->exec() != QDialog::Accepted ||
      services_.lifecycle->termination_requested()) {
    services_.lifecycle->RequestTermination();
    return false;
  }
  StartFeeds();
  return true;
}

void Client::StartFeeds() {
  // A selection outside 0 to kMaxServers-1, such as -1, leaves market_address empty, so only the
  // strategy feed is connected and the caption gets an empty server name.
  const int chosen = login_dialog_->SelectedServer();
  QString server_name;
  std::string market_address;
  if (chosen >= 0 && chosen < kMaxServers) {
    // The list is decoded again from the account session's stored record; names arrive in CP949
    // and are converted to UTF-8 for display.
    const ServerList list = DecodeServerList(account_.server_list_record());
    market_address = list.addresses[chosen];
    server_name = QString::fromStdString(Cp949ToUtf8(list.names[chosen]));
  }
  main_window_->StartRunning(server_name);
  if (market_address.empty()) {
    qCDebug(MarketLog) << "no server chosen: not connecting";
  } else {
    market_.Connect(market_address, config_.market_port);
  }
  strategy_.Connect(config_.strategy_host, config_.strategy_port);
}

void Client::OnForcedLogout(AccountReply reason) {
  const QString& text = reason == AccountReply::kForcedDuplicate ? kForcedDuplicateText
                                                                 : kForcedOutText;
  // The box is parented on the login dialog only while that dialog is on screen; otherwise, as
  // after start-up, it has no parent.
  QWidget* parent =
      login_dialog_ != nullptr && login_dialog_->isVisible() ? login_dialog_.get() : nullptr;
  services_.prompter->Inform(parent, text);
  services_.lifecycle->RequestTermination();
}

void Client::OnRelogged() {
  main_window_->LogConnectionLine("  [" + FormatTimeColons(services_.clock->Now()) +
                                  "]  관리서버 다시 로그인");
}

void Client::OnReloginRefused(const AccountRecord& record) {
  // The reply's own message, once; the account connection is not tried again.
  const std::string_view message = ResultCodeIs(record, "01")   ? kUnknownUserMessage
                                   : ResultCodeIs(record, "02") ? kWrongPasswordMessage
                                                                : "다시 로그인하지 못했습니다.";
  // A string_view need not end in a null, so its size is passed explicitly.
  const QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  main_window_->ShowLoggedOut();
  services_.prompter->Inform(main_window_.get(), text);
}

}  // namespace pex
