/*
 * Runs the login dialog over its own TCP connection to the account service. FormCreate runs the
 * update check and then starts connecting; once the socket is connected a server-list request goes
 * out. Incoming bytes are fed to reassembler_, complete records are queued in pending_, and
 * HandlePendingRecords drains that queue from the event loop, dispatching each record by type to
 * the server-list, login, forced-logout or maintenance handlers. Every request passes through
 * SendRecord, which drops it unless the socket is connected. The notice ticker starts with the
 * first server list and stops in done().
 */
#include "gui/login/login_window.h"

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
#include "session/log_categories.h"

namespace pex {
namespace {

const QString kPasswordTooShort = QStringLiteral("비밀번호(5자이상)를 입력하세요!");
const QString kUnknownUser = QStringLiteral("등록된 사용자가 아닙니다. 이용자ID를 확인하세요!");
const QString kWrongPassword =
    QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다.");
// Texts for the two kinds of forced logout that HandleRecord can receive.
const QString kForcedDuplicateText =
    QStringLiteral("다른 PC에서 중복 접속에 의해 강제 종료되었습니다.");
const QString kForcedOutText = QStringLiteral("관리자에 의해 강제 종료되었습니다.");
const QString kConnectionError =
    QStringLiteral(" KIVO 관리서버에 연결할 수 없습니다. 잠시후 다시 접속하시기 바랍니다. ");
const QString kSavePasswordQuestion = QStringLiteral("입력한 비밀번호를 저장하시겟습니까?");

// The notice takes one step every 70 ms.
constexpr int kTimerNotiMs = 70;

// Server names and the notice arrive as CP949 bytes and are converted to UTF-8, the encoding
// QString::fromStdString reads.
QString FromCp949(const std::string& bytes) {
  return QString::fromStdString(Cp949ToUtf8(bytes));
}

std::string ToCp949(const QString& text) { return Utf8ToCp949(text.toStdString()); }

// One of the three top buttons; NoFocus keeps it out of Tab order and keeps clicks from moving
// focus.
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

// Only builds and wires the window; the connection is opened later by FormCreate.
TFormLogin::TFormLogin(const ClientConfig& config, const ClientServices& services,
                       QWidget* parent)
    : QDialog(parent), config_(config), services_(services) {
  setObjectName(QStringLiteral("TFormLogin"));
  setWindowTitle(QStringLiteral("LOGIN"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setFixedSize(420, 294);
  setFont(GulimPixels(13, true));
  BuildLoginPanel();
  // BuildMaintenancePanels wires buttons made in BuildLoginPanel, so this order is required.
  BuildMaintenancePanels();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }

  socket_.setObjectName(QStringLiteral("CSockLogin"));
  connect(&socket_, &QTcpSocket::connected, this, &TFormLogin::CSockLoginConnect);
  connect(&socket_, &QTcpSocket::readyRead, this, &TFormLogin::CSockLoginRead);
  // Queued, so that the error box is not shown from inside the socket's own code.
  connect(&socket_, &QTcpSocket::errorOccurred, this, &TFormLogin::CSockLoginError,
          Qt::QueuedConnection);
  // Disconnection is only logged; no handler here reacts to it.
  connect(&socket_, &QTcpSocket::disconnected, this,
          [] { qCDebug(AccountLog) << "disconnected"; });

  // Configured but not started; OnServerList starts it once a notice is set.
  timer_noti_.setObjectName(QStringLiteral("TimerNoti"));
  timer_noti_.setInterval(kTimerNotiMs);
  connect(&timer_noti_, &QTimer::timeout, this, &TFormLogin::TimerNotiTimer);
}

TFormLogin::~TFormLogin() = default;

void TFormLogin::BuildLoginPanel() {
  pnl_login_ = new LoginBackground(this);
  pnl_login_->setObjectName(QStringLiteral("PnlLogin"));
  pnl_login_->setGeometry(0, 0, 420, 294);

  sbtn_new_id_ = FlatButton(pnl_login_, "SBtnNewID", QStringLiteral("신규가입"), {168, 18, 63, 22});
  sbtn_new_pass_ =
      FlatButton(pnl_login_, "SBtnNewPass", QStringLiteral("비밀번호변경"), {238, 18, 77, 22});
  btn_forget_pass_ =
      FlatButton(pnl_login_, "BtnForgetPass", QStringLiteral("비밀번호분실"), {322, 18, 77, 22});

  const QString edit_style = QStringLiteral(
      "QLineEdit { border: 1px solid #8f9bb8; background: white; padding-left: 2px;"
      " lineedit-password-character: 42; }");  // the password shows as "*"
  edt_user_id_ = new QLineEdit(pnl_login_);
  edt_user_id_->setObjectName(QStringLiteral("EdtUserID"));
  edt_user_id_->setGeometry(152, 116, 185, 24);
  // Counts QString characters, not the CP949 bytes the ID becomes when it is sent.
  edt_user_id_->setMaxLength(20);
  edt_user_id_->setFont(GulimPixels(16, true));
  edt_user_id_->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
  edt_user_id_->setStyleSheet(edit_style);

  edt_pass_wd_ = new QLineEdit(pnl_login_);
  edt_pass_wd_->setObjectName(QStringLiteral("EdtPassWd"));
  edt_pass_wd_->setGeometry(152, 147, 185, 22);
  edt_pass_wd_->setMaxLength(20);
  edt_pass_wd_->setEchoMode(QLineEdit::Password);
  edt_pass_wd_->setFont(GulimPixels(16, true));
  edt_pass_wd_->setStyleSheet(edit_style);
  // Filtered so eventFilter can catch Ctrl+F12 while the key still reaches the edit.
  edt_pass_wd_->installEventFilter(this);

  cbox_server_ = new QComboBox(pnl_login_);
  cbox_server_->setObjectName(QStringLiteral("CBoxServer"));
  cbox_server_->setGeometry(152, 176, 185, 21);
  cbox_server_->setEditable(false);

  btn_ok_ = new QPushButton(QStringLiteral("접속"), pnl_login_);
  btn_ok_->setObjectName(QStringLiteral("BtnOK"));
  btn_ok_->setGeometry(152, 220, 79, 28);
  btn_ok_->setFocusPolicy(Qt::ClickFocus);
  // Return and Enter are caught by keyPressEvent while the login panel is shown, and it calls
  // BtnOKClick directly.
  btn_ok_->setDefault(true);
  btn_ok_->setAutoDefault(false);
  connect(btn_ok_, &QPushButton::clicked, this, &TFormLogin::BtnOKClick);

  btn_cancel_ = new QPushButton(QStringLiteral("취소"), pnl_login_);
  btn_cancel_->setObjectName(QStringLiteral("BtnCancel"));
  btn_cancel_->setGeometry(258, 220, 79, 28);
  btn_cancel_->setFocusPolicy(Qt::ClickFocus);
  btn_cancel_->setAutoDefault(false);
  connect(btn_cancel_, &QPushButton::clicked, this, &TFormLogin::BtnCancelClick);

  // White strip that, as the label's parent, clips the scrolling notice to its 408-pixel width.
  pnl_noti_msg_ = new QFrame(pnl_login_);
  pnl_noti_msg_->setObjectName(QStringLiteral("PnlNotiMsg"));
  pnl_noti_msg_->setGeometry(6, 258, 408, 25);
  pnl_noti_msg_->setFrameShape(QFrame::NoFrame);
  pnl_noti_msg_->setAutoFillBackground(true);
  QPalette strip = pnl_noti_msg_->palette();
  strip.setColor(QPalette::Window, Qt::white);
  pnl_noti_msg_->setPalette(strip);

  lbl_noti_msg_ = new QLabel(pnl_noti_msg_);
  lbl_noti_msg_->setObjectName(QStringLiteral("LblNotiMsg"));
  lbl_noti_msg_->setFont(GulimChePixels(12));
  lbl_noti_msg_->setCursor(Qt::PointingHandCursor);
  lbl_noti_msg_->setTextFormat(Qt::PlainText);
  QPalette red = lbl_noti_msg_->palette();
  red.setColor(QPalette::WindowText, QColor(221, 0, 0));
  lbl_noti_msg_->setPalette(red);
  lbl_noti_msg_->move(4, 8);
  // Zero size until the first notice text is set and adjustSize runs.
  lbl_noti_msg_->resize(0, 0);
  lbl_noti_msg_->installEventFilter(this);

  edt_pass_wd_->setFocus();
}

// Must be called after construction to start anything: it runs the update check, then opens the
// connection. When an update is being installed, termination is requested but the connection is
// still attempted, and the outcome is returned to the caller.
UpdateOutcome TFormLogin::FormCreate() {
  const UpdateOutcome outcome = RunUpdateCheck(*services_.update, config_.web_base);
  if (outcome == UpdateOutcome::kInstalling) services_.lifecycle->RequestTermination();
  cbox_server_->setCurrentIndex(0);  // the list is still empty: nothing is selected
  qCDebug(AccountLog).nospace() << "connecting to " << config_.account_host.c_str() << ':'
                                << config_.account_port;
  // Asynchronous: success arrives through CSockLoginConnect and failure through CSockLoginError.
  // The port is narrowed to 16 bits, so a value above 65535 wraps modulo 65536.
  socket_.connectToHost(QString::fromStdString(config_.account_host),
                        static_cast<quint16>(config_.account_port));
  return outcome;
}

// -1 when the list is empty or no line is chosen.
int TFormLogin::SelectedServer() const { return cbox_server_->currentIndex(); }

void TFormLogin::SendRecord(const AccountRecord& record) {
  // A request made while the connection is not up is dropped.
  if (socket_.state() != QAbstractSocket::ConnectedState) {
    qCDebug(AccountLog) << "not connected: request" << RecordTypeForLog(record) << "dropped";
    return;
  }
  // The type only: a request's other fields hold the member's ID and password.
  qCDebug(AccountLog) << "sending request" << RecordTypeForLog(record) << record.size() << "bytes";
  // The whole record is handed to the socket in one write call.
  socket_.write(reinterpret_cast<const char*>(record.data()),
                static_cast<qint64>(record.size()));
}

// The first request on every new connection is the server list.
void TFormLogin::CSockLoginConnect() {
  qCDebug(AccountLog) << "connected";
  SendRecord(BuildServerListRequest());
}

// The callback copies each complete record out of the span into pending_; HandleRecord is not
// called from inside the read.
void TFormLogin::CSockLoginRead() {
  const QByteArray bytes = socket_.readAll();
  qCDebug(AccountLog) << "read" << bytes.size() << "bytes";
  reassembler_.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())),
                    [this](std::span<const std::uint8_t> record) {
                      pending_.emplace_back(record.begin(), record.end());
                    });
  // Handled after the socket's signal has returned: a reply may open a modal
  // box, and replies arriving meanwhile must still be read and handled.
  QMetaObject::invokeMethod(this, &TFormLogin::HandlePendingRecords, Qt::QueuedConnection);
}

void TFormLogin::HandlePendingRecords() {
  // Also entered from inside a message box of an earlier record; records are
  // taken off the front one at a time so that each is handled once, in order.
  while (!pending_.empty()) {
    // Each read queues one more drain, so a drain that finds the deque already emptied by an
    // earlier one returns at once.
    const AccountRecord record = std::move(pending_.front());
    pending_.pop_front();
    HandleRecord(record);
  }
}

// Every record is logged by type and size; kUnknown is dropped after that.
void TFormLogin::HandleRecord(const AccountRecord& record) {
  qCDebug(AccountLog) << "record" << RecordTypeForLog(record) << record.size() << "bytes";
  switch (RecognizeAccountReply(record)) {
    case AccountReply::kServerList:
      OnServerList(record);
      break;
    case AccountReply::kLogin:
      OnLoginReply(record);
      break;
    case AccountReply::kForcedDuplicate:
      OnForcedLogout(kForcedDuplicateText);
      break;
    case AccountReply::kForcedOut:
      OnForcedLogout(kForcedOutText);
      break;
    case AccountReply::kChangePassword:
    case AccountReply::kEntry:
    case AccountReply::kInitPassword:
      OnMaintenanceReply(record);
      break;
    case AccountReply::kUnknown:
      break;
  }
}

void TFormLogin::OnServerList(const AccountRecord& record) {
  // The last list record is kept; a newer list replaces it.
  server_list_record_ = record;
  // The selector's line i must stay server entry i, so a repeated list
  // replaces the lines instead of adding to them.
  cbox_server_->clear();
  for (const std::string& name : PresentServerNames(DecodeServerList(record))) {
    cbox_server_->addItem(FromCp949(name));
  }

  // Read only after the selector is filled, so the saved server number can be checked against its
  // count; on failure the error is shown and the fields and notice stay as they were.
  const SettingsResult read = ReadSettings(*services_.settings, prefs_);
  if (!read.ok) {
    services_.prompter->ShowError(this, QString::fromStdString(read.error));
    return;
  }
  edt_user_id_->setText(QString::fromStdString(prefs_.user_id));
  edt_pass_wd_->setText(QString::fromStdString(prefs_.password));
  // With 3 servers, a saved 2 selects the third line, while a saved 3 or more selects nothing.
  cbox_server_->setCurrentIndex(prefs_.server_no < cbox_server_->count() ? prefs_.server_no : -1);

  lbl_noti_msg_->setText(FromCp949(DecodeServerList(record).notice));
  lbl_noti_msg_->adjustSize();
  // Starts at the window's frame width, past the strip's right end, so the text scrolls in from
  // the right.
  lbl_noti_msg_->move(frameGeometry().width(), lbl_noti_msg_->y());
  timer_noti_.start();
}

// Only "00" closes the dialog, storing the typed ID and server number in prefs_ but not the
// password. "01" and "02" inform and refocus; other codes change nothing.
void TFormLogin::OnLoginReply(const AccountRecord& record) {
  if (ResultCodeIs(record, "00")) {
    prefs_.user_id = edt_user_id_->text().toStdString();
    prefs_.server_no = cbox_server_->currentIndex();
    done(QDialog::Accepted);
  } else if (ResultCodeIs(record, "01")) {
    services_.prompter->Inform(this, kUnknownUser);
    edt_user_id_->setFocus();
  } else if (ResultCodeIs(record, "02")) {
    services_.prompter->Inform(this, kWrongPassword);
    edt_pass_wd_->selectAll();
    edt_pass_wd_->setFocus();
  }
}

// Unlike a connection error, this does not close the dialog: it informs, with no parent while
// hidden, and asks for termination.
void TFormLogin::OnForcedLogout(const QString& message) {
  services_.prompter->Inform(isVisible() ? this : nullptr, message);
  services_.lifecycle->RequestTermination();
}

// A remote close returns before anything changes. Any other error sets connection_failed_,
// informs, and sets the result to Rejected even while hidden; done() runs only when the dialog is
// visible.
void TFormLogin::CSockLoginError(QAbstractSocket::SocketError error) {
  qCDebug(AccountLog) << "socket error" << error << socket_.errorString();
  // The service closing the connection is not watched for.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  connection_failed_ = true;
  services_.prompter->Inform(isVisible() ? this : nullptr, kConnectionError);
  setResult(QDialog::Rejected);
  if (isVisible()) done(QDialog::Rejected);
}

// A password failing PasswordLongEnough is never sent; a passing one can still be dropped by
// SendRecord when the connection is down.
void TFormLogin::BtnOKClick() {
  const QString password = edt_pass_wd_->text();
  if (!PasswordLongEnough(password.toStdString())) {
    services_.prompter->Inform(this, kPasswordTooShort);
    edt_pass_wd_->selectAll();
    edt_pass_wd_->setFocus();
    return;
  }
  SendRecord(BuildLoginRequest(ToCp949(edt_user_id_->text()), ToCp949(password),
                               cbox_server_->currentIndex()));
}

// Cancel asks the lifecycle service for termination, then rejects the dialog.
void TFormLogin::BtnCancelClick() {
  services_.lifecycle->RequestTermination();
  done(QDialog::Rejected);
}

// Ctrl+F12 with neither Shift nor Alt; Meta and other modifiers are masked out. After a yes, the
// trimmed password is saved, and a failed save shows its error.
void TFormLogin::EdtPassWdKeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->key() != Qt::Key_F12 || modifiers != Qt::ControlModifier) return;
  if (!services_.prompter->Ask(this, kSavePasswordQuestion)) return;
  const SettingsResult saved =
      SavePassword(*services_.settings, Trim(edt_pass_wd_->text().toStdString()));
  if (!saved.ok) services_.prompter->ShowError(this, QString::fromStdString(saved.error));
}

// Each tick moves the label to the x that NextNoticeLeft computes from its current x, its width
// and the frame width.
void TFormLogin::TimerNotiTimer() {
  lbl_noti_msg_->move(
      NextNoticeLeft(lbl_noti_msg_->x(), lbl_noti_msg_->width(), frameGeometry().width()),
      lbl_noti_msg_->y());
}

// Every event is passed on to QDialog::eventFilter, so nothing is swallowed here.
bool TFormLogin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edt_pass_wd_ && event->type() == QEvent::KeyPress) {
    EdtPassWdKeyDown(static_cast<QKeyEvent*>(event));  // the key is not consumed
  } else if (watched == lbl_noti_msg_) {
    if (event->type() == QEvent::MouseButtonPress) timer_noti_.stop();
    if (event->type() == QEvent::MouseButtonRelease) timer_noti_.start();
  }
  return QDialog::eventFilter(watched, event);
}

// Return or Enter logs in only while the login panel is shown; otherwise the key falls through to
// QDialog.
void TFormLogin::keyPressEvent(QKeyEvent* event) {
  // Escape does not close the dialog: only the cancel button does.
  if (event->key() == Qt::Key_Escape) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !pnl_login_->isHidden()) {
    BtnOKClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every close through done() stops the ticker first.
void TFormLogin::done(int result) {
  timer_noti_.stop();
  QDialog::done(result);
}

}  // namespace pex
