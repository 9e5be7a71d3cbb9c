/*
 * Installs the log format, names the desktop entry, and sets the window icon from the theme's
 * "kivopex" icon, falling back to built-in PNGs in six sizes.
 */
#include "app/desktop_integration.h"

#include <QApplication>
#include <QIcon>

#include "session/log_categories.h"

namespace pex {

void SetUpDesktopIntegration() {
  InstallLogFormat();
  QGuiApplication::setDesktopFileName(QStringLiteral("kivopex"));
  QIcon built_in;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    built_in.addFile(QStringLiteral(":/icons/kivopex-%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kivopex"), built_in));
}

}  // namespace pex
