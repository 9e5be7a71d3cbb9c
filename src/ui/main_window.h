#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/client_config.h"
#include "ui/client_services.h"

namespace pex {

class TFormLogin;

// The main window. FormCreate runs the start-up sequence: login window, update
// check, login, then the feeds and the display set-up.
class TFormSigSvr : public QWidget {
  Q_OBJECT

 public:
  TFormSigSvr(const ClientConfig& config, const ClientServices& services);
  ~TFormSigSvr() override;

  // The start-up sequence. False when the process is to end instead of
  // running (cancelled or failed login, accepted update, forced logout).
  bool FormCreate();

  TFormLogin* login_window() const { return login_.get(); }
  // The address the market feed connects to: the chosen server's.
  const std::string& market_address() const { return market_address_; }
  QLabel* PnlServer() const { return pnl_server_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildLayout();
  void FormClose();
  void ApplyChosenServer();

  ClientConfig config_;
  ClientServices services_;
  std::unique_ptr<TFormLogin> login_;
  std::string market_address_;
  QString web_host_;

  QWidget* pnl_head_ = nullptr;
  QLabel* pnl_server_ = nullptr;
};

}  // namespace pex
