#pragma once

#include <QWidget>

namespace pex {

// The picture behind the login form: the service's mark and the captions of
// the three fields.
class LoginBackground : public QWidget {
 public:
  explicit LoginBackground(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pex
