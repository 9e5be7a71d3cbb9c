/*
 * Builds the login window's three account maintenance panels: password change, new member and
 * password reset. Each builder makes a white panel, hidden and sized to its parent, then adds a
 * coloured title strip with a drawn icon, captioned edit boxes, red notes and two buttons. The
 * small helpers above the builders give every widget of a kind the same font, colour and focus
 * rules. Wiring the buttons to actions is left to the caller.
 */
#include "gui/login/maintenance_panels.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>

#include "model/account/maintenance_texts.h"
#include "gui/platform/fonts.h"

namespace pex {
namespace {

// Each edit box accepts at most 20 characters.
constexpr int kMaxChars = 20;
// Icons and their label are 32 logical pixels square, also used to centre the icon in its strip.
constexpr int kIconSize = 32;

enum class Icon { kKey, kNewMember, kCheck };

QString Name(const char* name) { return QString::fromLatin1(name); }

// The panel takes the parent's rectangle as it is at build time and starts hidden. It paints its
// own white background, so the login widgets under it never show through.
QWidget* WhitePanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(Name(name));
  panel->setGeometry(parent->rect());
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  panel->hide();
  return panel;
}

QPixmap DrawIcon(Icon icon, const QColor& tint) {
  // Drawn at the screen's pixel density, so that it stays sharp when scaled.
  const qreal ratio = qGuiApp->devicePixelRatio();
  // The pixmap holds physical pixels and is tagged with the ratio, so it still lays out as 32
  // logical pixels. At ratio 2 it is 64 by 64.
  QPixmap pixmap(QSize(kIconSize, kIconSize) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // darker(260) divides the tint's brightness by 2.6, so the lines are a deep shade of the strip's
  // own colour.
  const QColor ink = tint.darker(260);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A white disc behind every icon, inset one pixel so the antialiased edge is not cut off.
  p.drawEllipse(1, 1, 30, 30);
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (icon) {
    case Icon::kKey:  // a key: ring and bit
      p.drawEllipse(QPointF(11, 16), 5, 5);
      p.drawLine(QPointF(16, 16), QPointF(26, 16));
      p.drawLine(QPointF(22, 16), QPointF(22, 20));
      p.drawLine(QPointF(25, 16), QPointF(25, 19));
      break;
    case Icon::kNewMember: {  // a person with a plus
      p.drawEllipse(QPointF(13, 11), 4, 4);
      QPainterPath body;
      body.moveTo(5, 25);
      body.cubicTo(6, 16, 20, 16, 21, 25);
      p.drawPath(body);
      p.drawLine(QPointF(25, 9), QPointF(25, 17));
      p.drawLine(QPointF(21, 13), QPointF(29, 13));
      break;
    }
    case Icon::kCheck:  // a shield with a tick
      p.drawPath([] {
        QPainterPath shield;
        shield.moveTo(16, 5);
        shield.lineTo(25, 9);
        shield.cubicTo(25, 18, 22, 23, 16, 27);
        shield.cubicTo(10, 23, 7, 18, 7, 9);
        shield.closeSubpath();
        return shield;
      }());
      p.drawPolyline(QPolygonF({QPointF(12, 16), QPointF(15, 19), QPointF(21, 12)}));
      break;
  }
  return pixmap;
}

// The coloured strip at the top of a panel with its icon and bold 16-pixel title.
void TitleStrip(QWidget* panel, const char* name, const QRect& geometry, const QColor& color,
                Icon icon, const QString& title) {
  auto* strip = new QFrame(panel);
  strip->setObjectName(Name(name));
  strip->setGeometry(geometry);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setAutoFillBackground(true);
  QPalette fill = strip->palette();
  fill.setColor(QPalette::Window, color);
  strip->setPalette(fill);

  auto* picture = new QLabel(strip);
  // The icon is centred vertically in the strip: for the 58-pixel strips its top is (58 - 32) / 2
  // = 13.
  picture->setGeometry(14, (geometry.height() - kIconSize) / 2, kIconSize, kIconSize);
  picture->setPixmap(DrawIcon(icon, color));

  auto* caption = new QLabel(title, strip);
  // The caption's object name is the strip's name plus "Caption", e.g. "PnlNewPassTitleCaption".
  caption->setObjectName(QStringLiteral("%1Caption").arg(Name(name)));
  caption->setFont(GulimPixels(16, true));
  caption->setTextFormat(Qt::PlainText);
  // The caption starts at x=34, under the icon that spans 14 to 46. The titles' leading spaces
  // push the text clear of it.
  caption->setGeometry(34, 0, geometry.width() - 40, geometry.height());
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A field's caption, left of its edit box, on the same line.
void FieldLabel(QWidget* panel, const QString& text, int left, const QRect& field) {
  auto* label = new QLabel(text, panel);
  label->setFont(GulimPixels(13, true));
  label->setTextFormat(Qt::PlainText);
  QPalette grey = label->palette();
  grey.setColor(QPalette::WindowText, kFieldLabelColor);
  label->setPalette(grey);
  // The label runs from `left` to six pixels short of the box and shares its top and height. For
  // example, left 66 and a box at 168 give a label 96 pixels wide.
  label->setGeometry(left, field.top(), field.left() - left - 6, field.height());
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLineEdit* Field(QWidget* panel, const char* name, const QRect& geometry, bool password,
                 bool tab_stop) {
  auto* edit = new QLineEdit(panel);
  edit->setObjectName(Name(name));
  edit->setGeometry(geometry);
  edit->setMaxLength(kMaxChars);
  edit->setFont(GulimPixels(16, true));
  if (password) edit->setEchoMode(QLineEdit::Password);
  // A box built with tab_stop false takes focus only by a click, so the Tab key passes over it.
  edit->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
  edit->setStyleSheet(QStringLiteral(
      "QLineEdit { border: 1px solid #8f9bb8; background: white; padding-left: 2px;"
      " lineedit-password-character: 42; }"));  // passwords show as "*"
  return edit;
}

void Note(QWidget* panel, const QString& text, QPoint at) {
  auto* note = new QLabel(text, panel);
  note->setFont(GulimPixels(12));
  note->setTextFormat(Qt::PlainText);
  QPalette red = note->palette();
  red.setColor(QPalette::WindowText, kNoteColor);
  note->setPalette(red);
  note->move(at);
  note->adjustSize();
}

// Buttons are never reached by the Tab key, and Enter does not press them.
QPushButton* Button(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(Name(name));
  button->setGeometry(geometry);
  button->setFocusPolicy(Qt::ClickFocus);
  button->setAutoDefault(false);
  return button;
}

// A borderless text box with a vertical scroll bar, inside a drawn rectangle.
QTextEdit* NoticeBox(QWidget* panel, const char* name, const QRect& geometry, const QRect& frame,
                     const char* text) {
  // The border is created before the text box, so the later sibling, the text box, is stacked
  // above it. The frame is a few pixels larger on each side, e.g. {15,250,390,136} around
  // {17,253,388,130}.
  auto* border = new QFrame(panel);
  border->setGeometry(frame);
  border->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #7a7a7a; background: white; }"));

  auto* box = new QTextEdit(panel);
  box->setObjectName(Name(name));
  box->setGeometry(geometry);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setFont(GulimPixels(12));
  // Tab moves focus out of the box instead of typing a tab, keeping the panel's tab order going
  // through the read-only-looking text.
  box->setTabChangesFocus(true);
  box->setAcceptRichText(false);
  box->setPlainText(QString::fromUtf8(text));
  return box;
}

QCheckBox* CheckBox(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
  auto* box = new QCheckBox(caption, panel);
  box->setObjectName(Name(name));
  box->setGeometry(geometry);
  // Unlike the buttons, the ticks can be reached and toggled from the keyboard.
  box->setFocusPolicy(Qt::StrongFocus);
  return box;
}

}  // namespace

PasswordChangePanel BuildPasswordChangePanel(QWidget* parent) {
  PasswordChangePanel p;
  p.panel = WhitePanel(parent, "PnlNewPass");
  TitleStrip(p.panel, "PnlNewPassTitle", {20, 18, 377, 58}, kNewPassTitleColor, Icon::kKey,
             QStringLiteral("    비밀번호 변경"));
  const int label_left = 66;
  // The same rectangles place both each caption and its box, so every label lines up with its
  // field.
  const QRect id{168, 96, 177, 24}, org{168, 128, 177, 22}, new1{168, 167, 177, 22},
      new2{168, 197, 177, 22};
  FieldLabel(p.panel, QStringLiteral("이 용 자  I D"), label_left, id);
  FieldLabel(p.panel, QStringLiteral("기존비밀번호"), label_left, org);
  FieldLabel(p.panel, QStringLiteral("신규비밀번호"), label_left, new1);
  FieldLabel(p.panel, QStringLiteral("비밀번호확인"), label_left, new2);
  // The user ID box is left out of the tab order, while the three password boxes are in it.
  p.user_id = Field(p.panel, "EdtPassID", id, false, false);
  p.current_password = Field(p.panel, "EdtOrgPass", org, true, true);
  p.new_password = Field(p.panel, "EdtNewPass1", new1, true, true);
  p.new_password_again = Field(p.panel, "EdtNewPass2", new2, true, true);
  p.change_button = Button(p.panel, "BtnChgPass", QStringLiteral("변경"), {168, 241, 79, 28});
  p.return_button = Button(p.panel, "BtnReturn", QStringLiteral("취소"), {266, 241, 79, 28});
  return p;
}

NewMemberPanel BuildNewMemberPanel(QWidget* parent) {
  NewMemberPanel p;
  p.panel = WhitePanel(parent, "PnlNewID");
  // The new-member strip is wider and sits higher than the other two, at {14,13,389,58}.
  TitleStrip(p.panel, "PnlNewIDTitle", {14, 13, 389, 58}, kNewIdTitleColor, Icon::kNewMember,
             QStringLiteral("    신규 회원 가입"));
  const int label_left = 66;
  const QRect id{152, 84, 177, 24}, name{152, 118, 177, 24}, phone{152, 151, 177, 24};
  FieldLabel(p.panel, QStringLiteral("이용자ID"), label_left, id);
  FieldLabel(p.panel, QStringLiteral("성     명"), label_left, name);
  FieldLabel(p.panel, QStringLiteral("휴대전화"), label_left, phone);
  p.user_id = Field(p.panel, "EdtNewID", id, false, true);
  p.name = Field(p.panel, "EdtNewName", name, false, true);
  p.phone = Field(p.panel, "EdtNewPhone", phone, false, true);
  Note(p.panel, QStringLiteral("* 등록한 휴대전화로 임시 비밀번호가 SMS 발송됩니다.  "), {72, 185});
  Note(p.panel, QStringLiteral("비밀번호 변경후 사용하시기 바랍니다."), {82, 203});
  p.terms_consent =
      CheckBox(p.panel, "CBoxConfirm1", QStringLiteral("이용약관에 동의합니다"), {13, 229, 158, 17});
  // The two consent texts sit just below their tick boxes. Their widgets reach down to y=536,
  // further than the other panels, whose buttons end at y=278 at most.
  p.terms_text = NoticeBox(p.panel, "REdtNoti1", {17, 253, 388, 130}, {15, 250, 390, 136},
                           kTermsOfUseText);
  p.privacy_consent = CheckBox(p.panel, "CBoxConfirm2", QStringLiteral("개인정보처리방침에 동의합니다"),
                             {13, 400, 211, 17});
  p.privacy_text = NoticeBox(p.panel, "REdtNoti2", {17, 424, 388, 65}, {15, 421, 390, 71},
                           kPrivacyPolicyText);
  p.register_button = Button(p.panel, "BtnEntry", QStringLiteral("가입"), {152, 508, 79, 28});
  p.cancel_button = Button(p.panel, "BtnExitEnt", QStringLiteral("취소"), {250, 508, 79, 28});
  return p;
}

PasswordResetPanel BuildPasswordResetPanel(QWidget* parent) {
  PasswordResetPanel p;
  p.panel = WhitePanel(parent, "PnlForgetPass");
  TitleStrip(p.panel, "PnlForgetPassTitle", {20, 18, 377, 58}, kForgetPassTitleColor, Icon::kCheck,
             QStringLiteral("      고객정보 확인 및 비밀번호 초기화"));
  const int label_left = 70;
  const QRect id{156, 94, 177, 24}, name{156, 126, 177, 22}, phone{156, 157, 177, 22};
  FieldLabel(p.panel, QStringLiteral("이용자ID"), label_left, id);
  FieldLabel(p.panel, QStringLiteral("성      명"), label_left, name);
  FieldLabel(p.panel, QStringLiteral("휴대전화"), label_left, phone);
  // As on the password-change panel, the ID box is reachable only by a click, and name and phone
  // follow in the tab order.
  p.user_id = Field(p.panel, "EdtForgetID", id, false, false);
  p.name = Field(p.panel, "EdtForgetName", name, false, true);
  p.phone = Field(p.panel, "EdtForgetPhone", phone, false, true);
  Note(p.panel, QStringLiteral("* 입력한 내용이 기존 등록된 정보와 일치하면 비밀번호가 초기화 되며 "),
       {19, 200});
  Note(p.panel, QStringLiteral("임시비번이 SMS로 발송되오니 비밀번호 변경 후 사용 바랍니다."), {30, 220});
  p.reset_button = Button(p.panel, "BtnForgetOK", QStringLiteral("확인"), {156, 250, 79, 28});
  p.cancel_button =
      Button(p.panel, "BtnForgetCancel", QStringLiteral("취소"), {254, 250, 79, 28});
  return p;
}

}  // namespace pex
