// Writes the pictures of the alerts into the folder given: tray-menu.png (the
// tray icon in its three states and its menu), alert-preferences.png (the
// preferences dialog) and, where the desktop has no tray to show it,
// notification.png (the notifier's record of a batch, drawn as a card).
// Where there is a tray (e.g. stalonetray on the virtual display), a real
// notification is shown instead and stays up for a few seconds, so that a
// picture of the screen can be taken. Not a test: pictures for a look.
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "gui/main/alert_preferences_dialog.h"
#include "gui/main/tray_icon.h"
#include "gui/platform/fonts.h"
#include "model/market/market_record_writer.h"
#include "support/logged_in_window.h"

namespace {

pex::SignalRow Stock(const char* code, const char* name, int average, int partial = 0) {
  pex::SignalRow row;
  row.code = pex::ShortString::Of(code);
  row.name = pex::Utf8ToCp949(name);
  row.price = 10000;
  row.average_price = average;
  row.entry_price = average;
  row.partial_exit_price = partial;
  return row;
}

bool Save(const QImage& image, const QString& path) {
  const bool ok = image.save(path);
  std::fprintf(stderr, "%s %s\n", ok ? "written:" : "failed:", qPrintable(path));
  return ok;
}

QImage TrayPicture(pex::TrayIcon& tray) {
  QMenu* menu = tray.menu();
  menu->adjustSize();
  const QPixmap menu_picture = menu->grab();
  const QList<pex::TrayState> states = {pex::TrayState::kConnected, pex::TrayState::kReconnecting,
                                        pex::TrayState::kLoggedOut};
  const int row_height = 40;
  QImage image(std::max(menu_picture.width(), 260) + 24,
               24 + row_height * static_cast<int>(states.size()) + 12 + menu_picture.height(),
               QImage::Format_ARGB32);
  image.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter painter(&image);
  painter.setFont(pex::GulimPoints(9));
  int y = 12;
  for (pex::TrayState state : states) {
    painter.drawPixmap(12, y, pex::TrayIcon::IconFor(state).pixmap(32, 32));
    painter.drawText(QRect(54, y, image.width() - 60, 32), Qt::AlignVCenter,
                     pex::TrayIcon::ToolTipFor(state));
    y += row_height;
  }
  painter.drawPixmap(12, y + 12, menu_picture);
  return image;
}

QImage NotificationCard(const QString& title, const QString& text) {
  QImage image(420, 96, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(0xC8, 0xC8, 0xC8));
  painter.setBrush(QColor(0xFB, 0xFB, 0xFB));
  painter.drawRoundedRect(QRectF(0.5, 0.5, image.width() - 1, image.height() - 1), 8, 8);
  painter.drawPixmap(16, 24, pex::TrayIcon::IconFor(pex::TrayState::kConnected).pixmap(48, 48));
  painter.setPen(Qt::black);
  painter.setFont(pex::GulimPoints(10, true));
  painter.drawText(QRect(80, 18, 320, 24), Qt::AlignVCenter, title);
  painter.setFont(pex::GulimPoints(9));
  painter.drawText(QRect(80, 44, 330, 40), Qt::AlignTop | Qt::TextWordWrap, text);
  return image;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: alerts_snapshot FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  pex::InstallKoreanFontSubstitutes();
  const bool has_tray = QSystemTrayIcon::isSystemTrayAvailable();
  QTemporaryDir logs;
  pex::testing::LoggedInWindow rig([&](pex::ClientConfig& config, pex::testing::FakeServices& fakes) {
    config.event_log_folder = logs.path().toStdString();
    std::string error;
    fakes.store.Write("Notifications", "1", error);
    fakes.desktop_notifications = has_tray;
  });
  if (!rig.logged_in || rig.window->tray() == nullptr) return 1;

  bool ok = Save(TrayPicture(*rig.window->tray()), folder + QStringLiteral("/tray-menu.png"));
  pex::AlertPreferences prefs = rig.window->alert_preferences();
  prefs.quiet_seconds = 60;
  pex::AlertPreferencesDialog dialog(nullptr, prefs, true);
  dialog.adjustSize();
  ok = Save(dialog.grab().toImage(), folder + QStringLiteral("/alert-preferences.png")) && ok;

  // A batch while the broker's program is in front.
  QWidget broker;
  broker.resize(10, 10);
  broker.show();
  QApplication::setActiveWindow(&broker);
  rig.window->showMinimized();
  QTest::qWait(200);
  rig.Send(pex::WriteSignalRecord(pex::kTagToday, std::vector{Stock("A005930", "삼성전자", 70000)}));
  rig.Send(pex::WriteSignalRecord(
      pex::kTagToday,
      std::vector{Stock("A032820", "우리기술", 3100), Stock("A454910", "두산로보틱스", 80000),
                  Stock("A005930", "삼성전자", 0, 72000), Stock("A000660", "SK하이닉스", 190000)}));
  if (has_tray) {
    QTest::qWait(6000);  // the notification is up: the screen's picture is taken now
    return ok ? 0 : 1;
  }
  QTest::qWait(500);
  if (rig.fakes.notifier.shown.isEmpty()) return 1;
  const auto& [title, text] = rig.fakes.notifier.shown.first();
  ok = Save(NotificationCard(title, text), folder + QStringLiteral("/notification.png")) && ok;
  return ok ? 0 : 1;
}
