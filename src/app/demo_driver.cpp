/*
 * Drives unattended runs through the client's widgets. The constructor starts a 100 ms poll that
 * waits for a visible login dialog whose server box has entries. Then, after 1.5 s, the poll's
 * follow-up saves the login picture and/or presses connect. Once the main window is shown,
 * MainWindowShown opens a tab, polls for the strategy list, double-clicks a row, and at
 * main_delay_ms saves the pictures and row texts and may close the window. Each save reports its
 * outcome on stderr.
 */
#include "app/demo_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <QSaveFile>
#include <cstdio>

#include <algorithm>

#include "app/client.h"
#include "gui/grid/aligned_grid.h"

namespace pex {
namespace {

void Save(QWidget* widget, const QString& path) {
  // A failed save is only reported; the run goes on.
  const bool ok = widget->grab().save(path, "PNG");
  std::fprintf(stderr, "%s %s\n", ok ? "screenshot written:" : "screenshot failed:",
               path.toLocal8Bit().constData());
}

// The list's cell texts, one row per line, cells separated by tabs.
void SaveRows(const GridModel& grid, const QString& path) {
  // QSaveFile replaces the target only on commit, so after a failed write the loop stops, commit
  // is skipped, and no partial file is left.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  for (int row = 0; ok && row < grid.RowCount(); ++row) {
    QByteArray line;
    for (int col = 0; col < grid.ColCount(); ++col) {
      if (col > 0) line += '\t';
      line += QByteArray::fromStdString(grid.Cell(col, row));
    }
    ok = file.write(line + '\n') >= 0;
  }
  ok = ok && file.commit();
  std::fprintf(stderr, "%s %s\n", ok ? "rows written:" : "rows failed:",
               path.toLocal8Bit().constData());
}

}  // namespace

DemoDriver::DemoDriver(Client& client, DemoOptions options)
    : client_(client), options_(std::move(options)) {
  login_poll_.setInterval(100);
  connect(&login_poll_, &QTimer::timeout, this, &DemoDriver::PollLogin);
  login_poll_.start();
}

void DemoDriver::PollLogin() {
  LoginDialog* login = client_.login_dialog();
  // login_done_ ends polling even if a tick arrives after stop; the dialog may not exist yet or be
  // hidden, so those ticks just wait.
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
  if (options_.tab >= 0) client_.main_window().SelectTab(options_.tab);
  if (options_.strategy >= 0) {
    auto* poll = new QTimer(this);
    // The timer lives until the driver is destroyed and is only stopped. For strategy 2 it waits
    // until the box holds at least 3 entries.
    connect(poll, &QTimer::timeout, this, [this, poll] {
      QComboBox* chooser = client_.main_window().strategy_combo();
      if (chooser->count() <= options_.strategy) return;
      poll->stop();
      chooser->setCurrentIndex(options_.strategy);
      // setCurrentIndex alone does not emit activated, which fires for user choices, so it is
      // emitted by hand to act like a user pick.
      emit chooser->activated(options_.strategy);
    });
    poll->start(100);
  }
  // The double click comes shortly before the pictures, once rows are in.
  if (options_.double_click_row > 0) {
    // With the default 3000 ms delay the double-click fires at 2000 ms; any delay under 1000 ms
    // fires it at once.
    QTimer::singleShot(std::max(0, options_.main_delay_ms - 1000), this, [this] {
      client_.main_window().stock_grid()->model().SetRow(options_.double_click_row);
      emit client_.main_window().stock_grid()->DblClick(options_.double_click_row);
    });
  }
  // Without a main picture or rows file, no timed save is set up, and so the window is never
  // closed automatically either.
  if (options_.main_screenshot.isEmpty() && options_.rows_file.isEmpty()) return;
  QTimer::singleShot(options_.main_delay_ms, this, [this, broker] {
    if (!options_.main_screenshot.isEmpty()) Save(&client_.main_window(), options_.main_screenshot);
    if (!options_.rows_file.isEmpty()) {
      SaveRows(client_.main_window().stock_grid()->model(), options_.rows_file);
    }
    if (broker != nullptr && !options_.broker_screenshot.isEmpty()) {
      Save(broker, options_.broker_screenshot);
    }
    if (options_.quit_after_screenshot) client_.main_window().close();
  });
}

}  // namespace pex
