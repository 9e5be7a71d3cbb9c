#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>

#include "gui/login/login_dialog.h"
#include "support/fake_services.h"
#include "support/simulator_process.h"
#include "app/client.h"
#include "gui/main/main_window.h"

namespace pex::testing {

// The client's configuration for a simulator on the ports it announced.
inline ClientConfig ConfigForSimulator(SimulatorProcess& sim) {
  ClientConfig config = ClientConfig::Defaults();
  config.account_port = sim.Port(QStringLiteral("account"));
  config.market_port = sim.Port(QStringLiteral("market"));
  config.strategy_port = sim.Port(QStringLiteral("strategy"));
  config.web_base = "http://127.0.0.1:" + std::to_string(sim.Port(QStringLiteral("web")));
  return config;
}

// The main window in this process, logging in as the demo member against a
// simulator: Login() runs the start-up sequence and presses the connect
// button once the server list is in.
class SimClient {
 public:
  explicit SimClient(const ClientConfig& config) {
    std::string error;
    fakes.store.Write("UserID", "demo", error);
    fakes.store.Write("PassWord", "demo1234", error);
    client = std::make_unique<Client>(config, fakes.services());
    window = &client->main_window();
  }

  // The start-up sequence's result (false: the client would end here).
  // `press` false leaves the login dialog to the caller.
  bool Login(bool press = true) {
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [this, &presser] {
      LoginDialog* login = client->login_dialog();
      if (login == nullptr || !login->isVisible() || ServerCombo()->count() == 0) return;
      presser.stop();
      login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    if (press) presser.start(20);
    const bool running = client->Start();
    if (running) window->show();
    return running;
  }

  QComboBox* ServerCombo() const {
    return client->login_dialog()->findChild<QComboBox*>(QStringLiteral("CBoxServer"));
  }

  FakeServices fakes;
  std::unique_ptr<Client> client;
  MainWindow* window = nullptr;
};

// Watches the event loop with a repeating timer: how often it fired and the
// longest time between two firings. A loop that stalls shows as a long gap.
class LoopProbe {
 public:
  explicit LoopProbe(int interval_ms = 20) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_gap_ms_ = std::max(longest_gap_ms_, now - last_ms_);
      last_ms_ = now;
      ++ticks_;
    });
    clock_.start();
    timer_.start(interval_ms);
  }

  int ticks() const { return ticks_; }
  // The longest gap so far, counting the time since the last firing.
  qint64 longest_gap_ms() const { return std::max(longest_gap_ms_, clock_.elapsed() - last_ms_); }
  qint64 elapsed_ms() const { return clock_.elapsed(); }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ms_ = 0;
  qint64 longest_gap_ms_ = 0;
  int ticks_ = 0;
};

}  // namespace pex::testing
