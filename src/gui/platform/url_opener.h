#pragma once

#include <QUrl>

namespace pex {

// Opens a web address in the desktop's browser; the outcome is not examined.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const QUrl& url) = 0;
};

class DesktopUrlOpener : public UrlOpener {
 public:
  void Open(const QUrl& url) override;
};

}  // namespace pex
