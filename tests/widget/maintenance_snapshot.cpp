// Renders the login window's three account maintenance panels, with sample
// input, to PNG files: maintenance_snapshot DIR writes DIR/login-new-member.png,
// DIR/login-change-password.png and DIR/login-reset-password.png. Used to look
// at the panels by eye (docs/); not a test.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "gui/login/login_dialog.h"
#include "support/fake_services.h"
#include "gui/platform/fonts.h"

namespace {

template <typename T>
T* Find(pex::LoginDialog& login, const char* name) {
  return login.findChild<T*>(QString::fromLatin1(name));
}

// Fills a field with setText, not simulated keystrokes, so the line edit gets its text without key
// events.
void Type(pex::LoginDialog& login, const char* name, const QString& text) {
  Find<QLineEdit>(login, name)->setText(text);
}

// Flushes pending events so the panel opened by the last click and the text just set are laid out
// and painted before grab(). It prints the path to stdout on success, or to stderr on failure and
// returns false.
bool Save(pex::LoginDialog& login, const QDir& dir, const char* file) {
  QApplication::processEvents();
  const QString path = dir.filePath(QString::fromLatin1(file));
  if (!login.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 if any of the three pictures could not be written, and
// 0 otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: maintenance_snapshot DIR\n");
    return 2;
  }
  // Font substitutes are installed before the dialog is built and shown.
  pex::InstallKoreanFontSubstitutes();
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  pex::testing::FakeServices fakes;
  pex::AccountSession session(pex::ClientConfig::Defaults());
  pex::Preferences preferences;
  pex::LoginDialog login(session, preferences, fakes.services());
  login.show();
  // Fills the user ID on the main login panel before any maintenance panel is opened.
  Type(login, "EdtUserID", QStringLiteral("kivo2024"));

  // Each panel is opened by its button, filled, saved, then closed by its own exit button before
  // the next panel is opened.
  Find<QPushButton>(login, "SBtnNewID")->click();
  Type(login, "EdtNewID", QStringLiteral("kivo2024"));
  Type(login, "EdtNewName", QStringLiteral("홍길동"));
  Type(login, "EdtNewPhone", QStringLiteral("010-1234-5678"));
  Find<QCheckBox>(login, "CBoxConfirm1")->setChecked(true);
  Find<QCheckBox>(login, "CBoxConfirm2")->setChecked(true);
  bool ok = Save(login, dir, "login-new-member.png");
  Find<QPushButton>(login, "BtnExitEnt")->click();

  Find<QPushButton>(login, "SBtnNewPass")->click();
  Type(login, "EdtOrgPass", QStringLiteral("temp7Kq2"));
  Type(login, "EdtNewPass1", QStringLiteral("newpass1"));
  Type(login, "EdtNewPass2", QStringLiteral("newpass1"));
  // Save runs before "&& ok", so a failed earlier picture never skips this one; with "ok && Save"
  // short-circuiting, a first failure would leave the later files unwritten.
  ok = Save(login, dir, "login-change-password.png") && ok;
  Find<QPushButton>(login, "BtnReturn")->click();

  // The last panel is left open, since the program exits right after saving it.
  Find<QPushButton>(login, "BtnForgetPass")->click();
  Type(login, "EdtForgetName", QStringLiteral("홍길동"));
  Type(login, "EdtForgetPhone", QStringLiteral("010-1234-5678"));
  ok = Save(login, dir, "login-reset-password.png") && ok;
  return ok ? 0 : 1;
}
