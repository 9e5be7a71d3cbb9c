#include "app/demo_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <cstdio>

#include "gui/login/login_window.h"
#include "gui/main/main_window.h"
#include "gui/grid/aligned_grid.h"

#include <algorithm>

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

void DemoDriver::MainWindowShown(QWidget* broker) {
  if (options_.tab >= 0) window_.SelectTab(options_.tab);
  if (options_.strategy >= 0) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
      QComboBox* chooser = window_.CBoxSigList();
      if (chooser->count() <= options_.strategy) return;
      poll->stop();
      chooser->setCurrentIndex(options_.strategy);
      emit chooser->activated(options_.strategy);
    });
    poll->start(100);
  }
  // The double click comes shortly before the pictures, once rows are in.
  if (options_.double_click_row > 0) {
    QTimer::singleShot(std::max(0, options_.main_delay_ms - 1000), this, [this] {
      window_.SAMastList()->model().SetRow(options_.double_click_row);
      emit window_.SAMastList()->DblClick(options_.double_click_row);
    });
  }
  if (options_.main_screenshot.isEmpty()) return;
  QTimer::singleShot(options_.main_delay_ms, this, [this, broker] {
    Save(&window_, options_.main_screenshot);
    if (broker != nullptr && !options_.broker_screenshot.isEmpty()) {
      Save(broker, options_.broker_screenshot);
    }
    if (options_.quit_after_screenshot) window_.close();
  });
}

}  // namespace pex
