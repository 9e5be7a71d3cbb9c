#pragma once

#include <QObject>
#include <memory>

#include "core/client_config.h"
#include "gui/login/login_dialog.h"
#include "gui/main/main_window.h"
#include "gui/platform/client_services.h"
#include "model/settings/preferences.h"
#include "session/account_session.h"
#include "session/market_feed.h"
#include "session/strategy_feed.h"

namespace pex {

// The client for one run: its three sessions, the remembered preferences,
// the login dialog and the main window, and the start-up that ties them
// together. A forced logout ends the run at any time.
class Client : public QObject {
 public:
  Client(const ClientConfig& config, const ClientServices& services);
  ~Client() override;

  // The start-up: update check, the account connection and its server list,
  // the login dialog, then the feeds of the chosen server and the main
  // window's display. False when the process is to end instead of running
  // (cancelled or failed login, accepted update, forced logout).
  bool Start();

  MainWindow& main_window() { return *main_window_; }
  // The login dialog, from the start of Start() on (it stays for the run).
  LoginDialog* login_dialog() { return login_dialog_.get(); }
  AccountSession& account() { return account_; }
  MarketFeed& market() { return market_; }
  StrategyFeed& strategy() { return strategy_; }

 private:
  void StartFeeds();
  void OnForcedLogout(AccountReply reason);
  void OnRelogged();
  void OnReloginRefused(const AccountRecord& record);

  ClientConfig config_;
  ClientServices services_;
  Preferences preferences_;
  AccountSession account_;
  MarketFeed market_;
  StrategyFeed strategy_;
  std::unique_ptr<MainWindow> main_window_;
  std::unique_ptr<LoginDialog> login_dialog_;
};

}  // namespace pex
