/*
 * Hands the address to Qt's desktop services and ignores the result.
 */
#include "gui/platform/url_opener.h"

#include <QDesktopServices>

namespace pex {

void DesktopUrlOpener::Open(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace pex
