#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "gui/login/login_dialog.h"
#include "core/cp949.h"
#include "model/market/market_record.h"
#include "support/fake_peer.h"
#include "support/fake_services.h"
#include "support/scripted_account_peer.h"
#include "app/client.h"
#include "gui/main/main_window.h"

namespace pex::testing {

// A main window logged in against a scripted account service, its market and
// strategy feeds connected to independent peers on loopback.
class LoggedInWindow {
 public:
  // `adjust` may change the configuration and the services' state before the
  // client is made.
  explicit LoggedInWindow(std::function<void(ClientConfig&, FakeServices&)> adjust = {})
      : account_([this](const AccountRequest& request) -> std::vector<AccountRecord> {
          if (request.type == ShortString::Of(kServerListRequest)) {
            ServerList list;
            list.names[0] = Utf8ToCp949("시험서버");
            list.addresses[0] = "127.0.0.1";
            return {BuildServerListReply(list)};
          }
          if (request.type == ShortString::Of(kLoginMessage)) {
            return {BuildResultReply(kLoginMessage, login_reply)};
          }
          return {};
        }) {
    std::string error;
    fakes.store.Write("PassWord", "password", error);
    ClientConfig config = ClientConfig::Defaults();
    config.account_port = account_.port();
    config.market_port = market.port();
    config.strategy_port = strategy.port();
    if (adjust) adjust(config, fakes);
    client = std::make_unique<Client>(config, fakes.services());
    window = &client->main_window();

    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [this, &press] {
      LoginDialog* login = client->login_dialog();
      if (login == nullptr || !login->isVisible()) return;
      if (login->findChild<QComboBox*>(QStringLiteral("CBoxServer"))->count() == 0) return;
      press.stop();
      login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    press.start(10);
    logged_in = client->Start() && market.WaitForClient() && strategy.WaitForClient();
    if (logged_in) {
      window->show();
      QTest::qWait(50);  // let the market socket report its connection
    }
  }

  void Send(const MarketRecord& record) {
    const auto bytes = record.bytes();
    market.Send(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }

  ScriptedAccountPeer& account() { return account_; }

  // The result code the account service answers a login with.
  std::string login_reply = "00";
  FakeServices fakes;
  FakePeer market;
  FakePeer strategy;
  std::unique_ptr<Client> client;
  MainWindow* window = nullptr;
  bool logged_in = false;

 private:
  ScriptedAccountPeer account_;
};

}  // namespace pex::testing
