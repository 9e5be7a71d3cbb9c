/*
 * Shows the three modal message boxes under one shared title, with the standard button captions
 * replaced by Korean ones. Each call blocks in exec() until the box closes.
 */
#include "gui/platform/prompter.h"

#include <QMessageBox>
#include <QPushButton>

namespace pex {
namespace {

const QString kTitle = QStringLiteral("Kivo Pex");

}  // namespace

void QtPrompter::Inform(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, kTitle, text, QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
  box.exec();
}

bool QtPrompter::Ask(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("예"));
  box.button(QMessageBox::No)->setText(QStringLiteral("아니요"));
  // Any way of closing other than Yes, Escape included, returns false.
  return box.exec() == QMessageBox::Yes;
}

void QtPrompter::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
  box.exec();
}

}  // namespace pex
