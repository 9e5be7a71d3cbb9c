// The windows under Qt's high-DPI scaling (QT_SCALE_FACTOR, 2 unless the
// environment gives another): their fixed geometry stays in logical pixels,
// so the layouts keep their proportions, and pictures have the screen's
// device pixels, pre-drawn icons included.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "gui/login/login_dialog.h"
#include "support/fake_services.h"
#include "support/logged_in_window.h"
#include "gui/platform/fonts.h"
#include "gui/grid/aligned_grid.h"

namespace pex {

using testing::FakeServices;
using testing::LoggedInWindow;

namespace {

// A picture of `widget` has its logical size times the ratio, give or take
// the rounding of a fractional ratio.
bool DevicePixels(const QImage& image, const QWidget& widget, qreal ratio) {
  return std::abs(image.width() - widget.width() * ratio) <= 1.0 &&
         std::abs(image.height() - widget.height() * ratio) <= 1.0 &&
         std::abs(image.devicePixelRatio() - ratio) < 1e-9;
}

}  // namespace

class HighDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    InstallKoreanFontSubstitutes();
    ratio_ = qGuiApp->devicePixelRatio();
    QVERIFY2(ratio_ > 1.0, "QT_SCALE_FACTOR is not in effect");
  }

  void MainWindowKeepsItsLayoutAndPaintsDevicePixels() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    MainWindow& w = *rig.window;
    // The same logical geometry as at 100 %.
    QCOMPARE(w.size(), QSize(965, 577));
    QCOMPARE(w.theme_grid()->width(), 225);
    const QImage picture = w.grab().toImage();
    QVERIFY2(DevicePixels(picture, w, ratio_),
             qPrintable(QStringLiteral("%1x%2 at %3").arg(picture.width()).arg(picture.height())
                            .arg(picture.devicePixelRatio())));
    const QImage grid = w.stock_grid()->grab().toImage();
    QVERIFY(DevicePixels(grid, *w.stock_grid(), ratio_));
  }

  void LoginWindowKeepsItsSizeAndItsIconsAreDrawnForTheScreen() {
    FakeServices fakes;
    AccountSession session(ClientConfig::Defaults());
    Preferences preferences;
    LoginDialog login(session, preferences, fakes.services());
    QCOMPARE(login.size(), QSize(420, 294));
    QVERIFY(DevicePixels(login.grab().toImage(), login, ratio_));
    int icons = 0;
    for (const QLabel* label : login.findChildren<QLabel*>()) {
      const QPixmap pixmap = label->pixmap();
      if (pixmap.isNull()) continue;
      ++icons;
      QCOMPARE(pixmap.devicePixelRatio(), ratio_);
      QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(32, 32));
    }
    QVERIFY(icons > 0);  // the maintenance panels' title icons
  }

 private:
  qreal ratio_ = 1.0;
};

}  // namespace pex

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  pex::HighDpiTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "high_dpi_test.moc"
