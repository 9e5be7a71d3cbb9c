#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pex {

// Modal message boxes. Behind an interface so that tests can answer them.
class Prompter {
 public:
  virtual ~Prompter() = default;
  // An information box with an OK button.
  virtual void Inform(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& text) = 0;
  // The application's generic error box.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

// The real boxes: QMessageBox with Korean button captions.
class QtPrompter : public Prompter {
 public:
  void Inform(QWidget* parent, const QString& text) override;
  bool Ask(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
};

}  // namespace pex
