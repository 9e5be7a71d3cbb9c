#pragma once

#include <QString>

namespace pex {

// Desktop notifications (the tray's messages: the freedesktop notification
// service on Linux, Windows' own notifications). Behind an interface so that
// tests can record what would be shown.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // Whether this desktop can show them at all.
  virtual bool CanNotify() const = 0;
  virtual void Notify(const QString& title, const QString& text) = 0;
};

}  // namespace pex
