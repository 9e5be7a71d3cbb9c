#include "app/demo_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <cstdio>

#include "account/login_window.h"
#include "ui/main_window.h"

namespace pex {
namespace {

void Save(QWidget* widget, const QString& path) {
  const bool ok = widget->grab().save(path, "PNG");
  std::fprintf(stderr, "%s %s\n", ok ? "screenshot written:" : "screenshot failed:",
               path.toLocal8Bit().constData());
}

}  // namespace

DemoDriver::DemoDriver(TFormSigSvr& window, DemoOptions options)
    : window_(window), options_(std::move(options)) {
  login_poll_.setInterval(100);
  connect(&login_poll_, &QTimer::timeout, this, &DemoDriver::PollLogin);
  login_poll_.start();
}

void DemoDriver::PollLogin() {
  TFormLogin* login = window_.login_window();
  if (login_done_ || login == nullptr || !login->isVisible()) return;
  auto* servers = login->findChild<QComboBox*>(QStringLiteral("CBoxServer"));
  if (servers == nullptr || servers->count() == 0) return;
  login_done_ = true;
  login_poll_.stop();
  // Let the notice scroll in a little before the picture.
  QTimer::singleShot(1500, this, [this, login] {
    if (!options_.login_screenshot.isEmpty()) Save(login, options_.login_screenshot);
    if (options_.auto_connect) {
      login->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    }
  });
}

void DemoDriver::MainWindowShown() {
  if (options_.main_screenshot.isEmpty()) return;
  QTimer::singleShot(options_.main_delay_ms, this, [this] {
    Save(&window_, options_.main_screenshot);
    if (options_.quit_after_screenshot) window_.close();
  });
}

}  // namespace pex
