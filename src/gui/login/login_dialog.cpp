/*
 * Builds the fixed-size login dialog and drives it entirely from the account session's signals.
 * The constructor lays out the login panel, then the maintenance panels, and centres the window.
 * It connects four session signals. A server list fills the selector, restores the saved ID,
 * password and server, and starts the scrolling notice; a login reply accepts the dialog or sends
 * the user back to the field at fault; a connection failure rejects it. Requests leave only
 * through session_.Send, and the notice timer runs from the first server list until done() stops
 * it.
 */
#include "gui/login/login_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>

#include "gui/login/login_background.h"
#include "model/account/login_rules.h"
#include "core/cp949.h"
#include "core/text.h"
#include "gui/platform/fonts.h"

namespace pex {
namespace {

const QString kPasswordTooShort = QStringLiteral("비밀번호(5자이상)를 입력하세요!");
// The size is passed explicitly, so the text is taken from the view's bytes as UTF-8 and does not
// depend on a terminating zero.
const QString kUnknownUser = QString::fromUtf8(kUnknownUserMessage.data(),
                                               static_cast<qsizetype>(kUnknownUserMessage.size()));
const QString kWrongPassword = QString::fromUtf8(
    kWrongPasswordMessage.data(), static_cast<qsizetype>(kWrongPasswordMessage.size()));
const QString kConnectionError =
    QStringLiteral(" KIVO 관리서버에 연결할 수 없습니다. 잠시후 다시 접속하시기 바랍니다. ");
const QString kSavePasswordQuestion = QStringLiteral("입력한 비밀번호를 저장하시겟습니까?");

// Ticker period: the notice takes one step every 70 ms, roughly 14 steps a second.
constexpr int kTimerNotiMs = 70;

// Server names and the notice arrive as CP949 bytes; they are converted to UTF-8 first because
// QString::fromStdString reads its input as UTF-8.
QString FromCp949(const std::string& bytes) {
  return QString::fromStdString(Cp949ToUtf8(bytes));
}

// The reverse direction, used for the ID and password placed in the login request.
std::string ToCp949(const QString& text) { return Utf8ToCp949(text.toStdString()); }

// Makes one of the three small buttons across the top of the login panel. NoFocus keeps them out
// of the Tab chain and keeps a click from pulling focus off the edit that has it.
QPushButton* FlatButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral(
      "QPushButton { background: #f4f6fa; color: #2b3a67; border: 1px solid #9aa6c4; }"
      "QPushButton:hover { background: #ffffff; }"
      "QPushButton:pressed { background: #dfe5f2; }"));
  return button;
}

}  // namespace

// BuildMaintenancePanels connects to buttons that BuildLoginPanel creates, so the two must run in
// this order.
LoginDialog::LoginDialog(AccountSession& session, Preferences& preferences,
                         const ClientServices& services, QWidget* parent)
    : QDialog(parent), session_(session), prefs_(preferences), services_(services) {
  setObjectName(QStringLiteral("TFormLogin"));
  setWindowTitle(QStringLiteral("LOGIN"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  // Matches the login panel's 420x294 geometry; ShowPanel later changes this fixed height for the
  // new-member panel.
  setFixedSize(420, 294);
  setFont(GulimPixels(13, true));
  BuildLoginPanel();
  BuildMaintenancePanels();

  // primaryScreen() can be null when no screen is available; the window then keeps its default
  // position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  // Nothing here opens the connection; the dialog only answers what the session emits.
  connect(&session_, &AccountSession::ServerListReceived, this, &LoginDialog::OnServerList);
  connect(&session_, &AccountSession::LoginReplied, this, &LoginDialog::OnLoginReply);
  connect(&session_, &AccountSession::MaintenanceReplied, this, &LoginDialog::OnMaintenanceReply);
  connect(&session_, &AccountSession::ConnectionFailed, this, &LoginDialog::OnConnectionFailed);

  // Configured but not started: OnServerList starts it once the notice text and its width are
  // known.
  notice_timer_.setObjectName(QStringLiteral("TimerNoti"));
  notice_timer_.setInterval(kTimerNotiMs);
  connect(&notice_timer_, &QTimer::timeout, this, &LoginDialog::ScrollNotice);
}

LoginDialog::~LoginDialog() = default;

// Every child uses fixed pixel coordinates inside a panel that covers the whole 420x294 dialog.
void LoginDialog::BuildLoginPanel() {
  login_panel_ = new LoginBackground(this);
  login_panel_->setObjectName(QStringLiteral("PnlLogin"));
  login_panel_->setGeometry(0, 0, 420, 294);

  new_member_button_ = FlatButton(login_panel_, "SBtnNewID", QStringLiteral("신규가입"), {168, 18, 63, 22});
  change_password_button_ =
      FlatButton(login_panel_, "SBtnNewPass", QStringLiteral("비밀번호변경"), {238, 18, 77, 22});
  forgot_password_button_ =
      FlatButton(login_panel_, "BtnForgetPass", QStringLiteral("비밀번호분실"), {322, 18, 77, 22});

  const QString edit_style = QStringLiteral(
      "QLineEdit { border: 1px solid #8f9bb8; background: white; padding-left: 2px;"
      " lineedit-password-character: 42; }");  // the password shows as "*"
  user_id_edit_ = new QLineEdit(login_panel_);
  user_id_edit_->setObjectName(QStringLiteral("EdtUserID"));
  user_id_edit_->setGeometry(152, 116, 185, 24);
  // The limit counts QString characters, not the CP949 bytes the ID becomes when it is sent.
  user_id_edit_->setMaxLength(20);
  user_id_edit_->setFont(GulimPixels(16, true));
  user_id_edit_->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  user_id_edit_->setStyleSheet(edit_style);

  password_edit_ = new QLineEdit(login_panel_);
  password_edit_->setObjectName(QStringLiteral("EdtPassWd"));
  password_edit_->setGeometry(152, 147, 185, 22);
  password_edit_->setMaxLength(20);
  password_edit_->setEchoMode(QLineEdit::Password);
  password_edit_->setFont(GulimPixels(16, true));
  password_edit_->setStyleSheet(edit_style);
  // The dialog filters this edit's key presses so eventFilter can catch Ctrl+F12 while the key
  // still reaches the edit.
  password_edit_->installEventFilter(this);

  server_combo_ = new QComboBox(login_panel_);
  server_combo_->setObjectName(QStringLiteral("CBoxServer"));
  server_combo_->setGeometry(152, 176, 185, 21);
  server_combo_->setEditable(false);

  connect_button_ = new QPushButton(QStringLiteral("접속"), login_panel_);
  connect_button_->setObjectName(QStringLiteral("BtnOK"));
  connect_button_->setGeometry(152, 220, 79, 28);
  connect_button_->setFocusPolicy(Qt::ClickFocus);
  // Return and Enter are handled by keyPressEvent while the login panel is shown, and it sends the
  // login directly.
  connect_button_->setDefault(true);
  connect_button_->setAutoDefault(false);
  connect(connect_button_, &QPushButton::clicked, this, &LoginDialog::OnConnectClicked);

  cancel_button_ = new QPushButton(QStringLiteral("취소"), login_panel_);
  cancel_button_->setObjectName(QStringLiteral("BtnCancel"));
  cancel_button_->setGeometry(258, 220, 79, 28);
  cancel_button_->setFocusPolicy(Qt::ClickFocus);
  cancel_button_->setAutoDefault(false);
  connect(cancel_button_, &QPushButton::clicked, this, &LoginDialog::OnCancelClicked);

  // White strip along the bottom; as the label's parent it clips the scrolling notice to its
  // 408-pixel width.
  notice_strip_ = new QFrame(login_panel_);
  notice_strip_->setObjectName(QStringLiteral("PnlNotiMsg"));
  notice_strip_->setGeometry(6, 258, 408, 25);
  notice_strip_->setFrameShape(QFrame::NoFrame);
  notice_strip_->setAutoFillBackground(true);
  QPalette strip = notice_strip_->palette();
  strip.setColor(QPalette::Window, Qt::white);
  notice_strip_->setPalette(strip);

  notice_label_ = new QLabel(notice_strip_);
  notice_label_->setObjectName(QStringLiteral("LblNotiMsg"));
  notice_label_->setFont(GulimChePixels(12));
  notice_label_->setCursor(Qt::PointingHandCursor);
  notice_label_->setTextFormat(Qt::PlainText);
  QPalette red = notice_label_->palette();
  red.setColor(QPalette::WindowText, QColor(221, 0, 0));
  notice_label_->setPalette(red);
  notice_label_->move(4, 8);
  // Zero size until OnServerList sets the text and calls adjustSize, so nothing shows before a
  // notice arrives.
  notice_label_->resize(0, 0);
  // Filtered so that a press on the notice pauses the ticker and the release resumes it.
  notice_label_->installEventFilter(this);

  password_edit_->setFocus();
}

// Follows QComboBox::currentIndex: -1 when the list is empty or no line is chosen.
int LoginDialog::SelectedServer() const { return server_combo_->currentIndex(); }

void LoginDialog::OnServerList(const AccountRecord& record) {
  // The selector's line i must stay server entry i, so a repeated list
  // replaces the lines instead of adding to them.
  server_combo_->clear();
  for (const std::string& name : PresentServerNames(DecodeServerList(record))) {
    server_combo_->addItem(FromCp949(name));
  }

  // Settings are read only after the list is filled, so the saved server number can be checked
  // against the selector's count. If the read fails, the error is shown and the fields and notice
  // are left untouched.
  const SettingsResult read = ReadSettings(*services_.settings, prefs_);
  if (!read.ok) {
    services_.prompter->ShowError(this, QString::fromStdString(read.error));
    return;
  }
  user_id_edit_->setText(QString::fromStdString(prefs_.user_id));
  password_edit_->setText(QString::fromStdString(prefs_.password));
  // With 3 servers, a saved 2 selects the third line, while a saved 3 or more selects nothing
  // (-1).
  server_combo_->setCurrentIndex(prefs_.server_no < server_combo_->count() ? prefs_.server_no : -1);

  // The list record is decoded a second time here to take its notice text.
  notice_label_->setText(FromCp949(DecodeServerList(record).notice));
  notice_label_->adjustSize();
  // The label starts at the window's frame width, at least 420 and so beyond the strip's 408
  // pixels, which makes the first ticks scroll it in from the right.
  notice_label_->move(frameGeometry().width(), notice_label_->y());
  notice_timer_.start();
}

// Only "00" closes the dialog, after copying the typed ID and the chosen server into the shared
// preferences; the password is not stored here. "01" and "02" inform and move focus to the ID or
// the password; any other code is ignored and the dialog stays open.
void LoginDialog::OnLoginReply(const AccountRecord& record) {
  if (ResultCodeIs(record, "00")) {
    prefs_.user_id = user_id_edit_->text().toStdString();
    prefs_.server_no = server_combo_->currentIndex();
    done(QDialog::Accepted);
  } else if (ResultCodeIs(record, "01")) {
    services_.prompter->Inform(this, kUnknownUser);
    user_id_edit_->setFocus();
  } else if (ResultCodeIs(record, "02")) {
    services_.prompter->Inform(this, kWrongPassword);
    password_edit_->selectAll();
    password_edit_->setFocus();
  }
}

void LoginDialog::OnConnectionFailed() {
  // While the dialog is hidden, the box gets no parent and only result() is set to Rejected, since
  // done() is called only on a visible dialog.
  services_.prompter->Inform(isVisible() ? this : nullptr, kConnectionError);
  setResult(QDialog::Rejected);
  if (isVisible()) done(QDialog::Rejected);
}

// The length check sees the UTF-8 bytes of the text, while the request carries CP949 bytes; a
// password that fails the check is never sent.
void LoginDialog::OnConnectClicked() {
  const QString password = password_edit_->text();
  if (!PasswordLongEnough(password.toStdString())) {
    services_.prompter->Inform(this, kPasswordTooShort);
    password_edit_->selectAll();
    password_edit_->setFocus();
    return;
  }
  // The selector index goes into the request as it is, including -1 when no server is chosen.
  session_.Send(BuildLoginRequest(ToCp949(user_id_edit_->text()), ToCp949(password),
                               server_combo_->currentIndex()));
}

// Cancel asks the lifecycle service for termination before rejecting the dialog.
void LoginDialog::OnCancelClicked() {
  services_.lifecycle->RequestTermination();
  done(QDialog::Rejected);
}

// Only Ctrl+F12 with neither Shift nor Alt counts; other modifiers such as Meta are masked away
// and ignored. The trimmed text is saved, while the field keeps what was typed.
void LoginDialog::OnPasswordKeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->key() != Qt::Key_F12 || modifiers != Qt::ControlModifier) return;
  if (!services_.prompter->Ask(this, kSavePasswordQuestion)) return;
  const SettingsResult saved =
      SavePassword(*services_.settings, Trim(password_edit_->text().toStdString()));
  if (!saved.ok) services_.prompter->ShowError(this, QString::fromStdString(saved.error));
}

// Each tick places the label at the x that NextNoticeLeft derives from its current x, its width
// and the window's frame width.
void LoginDialog::ScrollNotice() {
  notice_label_->move(
      NextNoticeLeft(notice_label_->x(), notice_label_->width(), frameGeometry().width()),
      notice_label_->y());
}

// Every event still goes on to QDialog::eventFilter, so neither the password key nor the clicks on
// the notice are swallowed.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == password_edit_ && event->type() == QEvent::KeyPress) {
    OnPasswordKeyDown(static_cast<QKeyEvent*>(event));  // the key is not consumed
  } else if (watched == notice_label_) {
    if (event->type() == QEvent::MouseButtonPress) notice_timer_.stop();
    if (event->type() == QEvent::MouseButtonRelease) notice_timer_.start();
  }
  return QDialog::eventFilter(watched, event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
  // Escape does not close the dialog: only the cancel button does.
  if (event->key() == Qt::Key_Escape) return;
  // Return or Enter starts a login only while the login panel is shown; on a maintenance panel the
  // key falls through to QDialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !login_panel_->isHidden()) {
    OnConnectClicked();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every close through done(), accepted or rejected, stops the ticker first.
void LoginDialog::done(int result) {
  notice_timer_.stop();
  QDialog::done(result);
}

}  // namespace pex
