// The login window's account maintenance panels against an independent peer
// on loopback: layout, tab order, the window growing and shrinking, the
// requests on the wire and what each reply does.
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "model/account/account_record.h"
#include "support/login_under_test.h"
#include "gui/login/login_dialog.h"
#include "core/cp949.h"
#include "core/record_reader.h"
#include "support/fake_peer.h"
#include "support/fake_services.h"
#include "gui/platform/fonts.h"

namespace pex {

using testing::FakePeer;
using testing::FakeServices;

namespace {

// The login panel first and then the three maintenance panels; Shown reports visible panels in
// this order.
const char* const kPanels[] = {"PnlLogin", "PnlNewPass", "PnlNewID", "PnlForgetPass"};

// Which button opens each maintenance panel.
const char* OpenerOf(const char* panel) {
  // Wrapped in QByteArray so the comparisons below are by content, not by pointer; PnlLogin and
  // unknown names yield nullptr.
  const QByteArray p(panel);
  if (p == "PnlNewPass") return "SBtnNewPass";
  if (p == "PnlNewID") return "SBtnNewID";
  if (p == "PnlForgetPass") return "BtnForgetPass";
  return nullptr;
}

}  // namespace

class MaintenancePanelsTest : public QObject {
  Q_OBJECT

 private:
  // Like the login test's rig, but it also answers the server-list request with one server, then
  // shows and activates the dialog, so that focus, Tab and mouse input behave as on screen.
  struct Rig {
    FakeServices fakes;
    FakePeer peer;
    std::unique_ptr<testing::LoginUnderTest> under_test;
    LoginDialog* login = nullptr;

    Rig() {
      ClientConfig config = ClientConfig::Defaults();
      config.account_port = peer.port();
      under_test = std::make_unique<testing::LoginUnderTest>(config, fakes.services());
      login = &under_test->dialog;
      if (!peer.WaitForClient()) qFatal("the login window did not connect");
      // Each request is 570 bytes, so this waits for the whole first one.
      QTRY_VERIFY_WITH_TIMEOUT(peer.Received().size() >= 570, 5000);  // the server list request
      ServerList list;
      list.names[0] = Utf8ToCp949("시험서버");
      list.addresses[0] = "127.0.0.1";
      peer.Send(BuildServerListReply(list));
      // The single server from the reply must be in the selector before the case begins.
      QTRY_COMPARE_WITH_TIMEOUT(Find<QComboBox>("CBoxServer")->count(), 1, 5000);
      login->show();
      login->activateWindow();
      // focusWidget and Tab handling are checked throughout, and they need the dialog to be the
      // active window.
      if (!QTest::qWaitForWindowActive(login)) qFatal("the login window is not active");
    }

    // qFatal on a missing name, so callers dereference the result without a check.
    template <typename T = QWidget>
    T* Find(const char* name) {
      T* widget = login->findChild<T*>(QString::fromLatin1(name));
      if (widget == nullptr) qFatal("no widget %s", name);
      return widget;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    // setText fills the field directly; no key events are sent to it.
    void Type(const char* name, const QString& text) { Edit(name)->setText(text); }

    // The panels shown now, by name.
    QStringList Shown() {
      QStringList shown;
      for (const char* panel : kPanels) {
        // isVisible is true only when the panel and the dialog holding it are both shown.
        if (Find(panel)->isVisible()) shown << QString::fromLatin1(panel);
      }
      return shown;
    }
    QString Focused() {
      QWidget* focus = login->focusWidget();
      // The object name of the widget holding focus, or an empty string when none does.
      return focus ? focus->objectName() : QString();
    }
    bool AllSelected(const char* name) {
      QLineEdit* edit = Edit(name);
      // True only for a non-empty field whose whole text is selected; an empty field never counts.
      return !edit->text().isEmpty() && edit->selectedText() == edit->text();
    }

    // The records the client sent after its server-list request.
    std::vector<AccountRecord> Requests() {
      std::vector<AccountRecord> out;
      const QByteArray& all = peer.Received();
      // Same slicing as the login test: skips the server-list request and keeps only whole
      // 570-byte records.
      for (qsizetype at = 570; at + 570 <= all.size(); at += 570) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(all.constData() + at);
        out.emplace_back(p, p + 570);
      }
      return out;
    }
    // Sends the replies, then a marker reply whose message shows that all
    // before it have been handled; returns the messages shown for all but it.
    // The marker, "ENTRYID0" "02", has a message and no other effect.
    QStringList Reply(const std::vector<AccountRecord>& replies) {
      // Replies are handled in arrival order, so once the marker's message shows, every reply sent
      // before it has been handled.
      const AccountRecord marker = BuildResultReply(kEntryMessage, "02");
      const QString marker_text =
          QStringLiteral("동일한 휴대전화 번호가 이미 가입되어 있습니다. (이중가입 불가)");
      const qsizetype before = fakes.prompter.informed.size();
      // Counts markers already among the replies, so the wait expects one message per marker: a
      // list holding one marker waits for two.
      const qsizetype markers = std::count(replies.begin(), replies.end(), marker) + 1;
      for (const AccountRecord& r : replies) peer.Send(r);
      peer.Send(marker);
      // QTest::qWaitFor gives up after 5 seconds by default, which is reported through qFatal.
      if (!QTest::qWaitFor([&] {
            const QStringList fresh = fakes.prompter.informed.mid(before);
            // The last message must be the marker's too, so a reply message that comes after it
            // cannot slip through.
            return fresh.count(marker_text) == markers && fresh.back() == marker_text;
          })) {
        qFatal("the replies were not handled");
      }
      // Messages from `before` on, less the final marker's; any markers inside the replies stay in
      // the result.
      return fakes.prompter.informed.mid(before, fakes.prompter.informed.size() - before - 1);
    }
  };

  static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  // The login panel's password field is listed with the others to show its echo as "*" too.
  void FieldsButtonsAndBoxesFollowTheWindowDesign() {
    Rig rig;
    struct EditCase {
      const char* name;
      QRect geometry;
      bool password;
      bool tab_stop;
    };
    const EditCase edits[] = {
        {"EdtPassWd", {152, 147, 185, 22}, true, true},  // the login panel's, for the "*"
        {"EdtPassID", {168, 96, 177, 24}, false, false},
        {"EdtOrgPass", {168, 128, 177, 22}, true, true},
        {"EdtNewPass1", {168, 167, 177, 22}, true, true},
        {"EdtNewPass2", {168, 197, 177, 22}, true, true},
        {"EdtNewID", {152, 84, 177, 24}, false, true},
        {"EdtNewName", {152, 118, 177, 24}, false, true},
        {"EdtNewPhone", {152, 151, 177, 24}, false, true},
        {"EdtForgetID", {156, 94, 177, 24}, false, false},
        {"EdtForgetName", {156, 126, 177, 22}, false, true},
        {"EdtForgetPhone", {156, 157, 177, 22}, false, true},
    };
    for (const EditCase& c : edits) {
      QLineEdit* edit = rig.Edit(c.name);
      QCOMPARE(edit->geometry(), c.geometry);
      QCOMPARE(edit->maxLength(), 20);
      QCOMPARE(edit->font().pixelSize(), 16);
      QVERIFY2(edit->font().bold(), c.name);
      QCOMPARE(bool(edit->focusPolicy() & Qt::TabFocus), c.tab_stop);
      // Three characters, so a password field shows three "*", one per character, the Hangul one
      // included.
      edit->setText(QStringLiteral("ab가"));
      QCOMPARE(edit->displayText(), c.password ? QStringLiteral("***") : QStringLiteral("ab가"));
      // 25 characters are cut to 20 by the field's maximum length.
      edit->setText(QString(25, QLatin1Char('x')));
      QCOMPARE(edit->text().size(), 20);
    }

    struct ButtonCase {
      const char* name;
      QRect geometry;
      QString text;
    };
    const ButtonCase buttons[] = {
        {"BtnChgPass", {168, 241, 79, 28}, QStringLiteral("변경")},
        {"BtnReturn", {266, 241, 79, 28}, QStringLiteral("취소")},
        {"BtnEntry", {152, 508, 79, 28}, QStringLiteral("가입")},
        {"BtnExitEnt", {250, 508, 79, 28}, QStringLiteral("취소")},
        {"BtnForgetOK", {156, 250, 79, 28}, QStringLiteral("확인")},
        {"BtnForgetCancel", {254, 250, 79, 28}, QStringLiteral("취소")},
    };
    for (const ButtonCase& c : buttons) {
      auto* button = rig.Find<QPushButton>(c.name);
      QCOMPARE(button->geometry(), c.geometry);
      QCOMPARE(button->text(), c.text);
      // None of the buttons is a Tab stop.
      QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), c.name);
    }

    auto* confirm1 = rig.Find<QCheckBox>("CBoxConfirm1");
    auto* confirm2 = rig.Find<QCheckBox>("CBoxConfirm2");
    QCOMPARE(confirm1->geometry(), QRect(13, 229, 158, 17));
    QCOMPARE(confirm1->text(), QStringLiteral("이용약관에 동의합니다"));
    QCOMPARE(confirm2->geometry(), QRect(13, 400, 211, 17));
    QCOMPARE(confirm2->text(), QStringLiteral("개인정보처리방침에 동의합니다"));
    QVERIFY(confirm1->focusPolicy() & Qt::TabFocus);

    const std::pair<const char*, QRect> texts[] = {{"REdtNoti1", {17, 253, 388, 130}},
                                                   {"REdtNoti2", {17, 424, 388, 65}}};
    for (const auto& [name, geometry] : texts) {
      auto* box = rig.Find<QTextEdit>(name);
      QCOMPARE(box->geometry(), geometry);
      QCOMPARE(box->font().pixelSize(), 12);
      QVERIFY(!box->font().bold());
      QVERIFY(!box->isReadOnly());
      QCOMPARE(box->frameShape(), QFrame::NoFrame);
      // Borderless boxes whose vertical scroll bar shows even when there is nothing to scroll.
      QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QVERIFY(box->toPlainText().contains(QStringLiteral("회원")));
    }
    // The terms are longer than their box: the scroll bar has somewhere to go.
    rig.Click("SBtnNewID");
    QTRY_VERIFY(rig.Find<QTextEdit>("REdtNoti1")->verticalScrollBar()->maximum() > 0);
  }

  void TitlesLabelsAndNotesInTheirColours() {
    struct TitleCase {
      const char* panel;
      const char* strip;
      QRect geometry;
      QString title;
      QColor color;
    };
    // Each panel's title strip: geometry inside the panel, caption text and fill colour.
    const TitleCase titles[] = {
        {"PnlNewPass", "PnlNewPassTitle", {20, 18, 377, 58}, QStringLiteral("    비밀번호 변경"),
         QColor(230, 255, 230)},
        {"PnlNewID", "PnlNewIDTitle", {14, 13, 389, 58}, QStringLiteral("    신규 회원 가입"),
         QColor(255, 240, 255)},
        {"PnlForgetPass", "PnlForgetPassTitle", {20, 18, 377, 58},
         QStringLiteral("      고객정보 확인 및 비밀번호 초기화"), QColor(225, 230, 255)},
    };
    // Labels and notes of each panel, with the field each label belongs to.
    const std::map<QByteArray, std::vector<std::pair<QString, const char*>>> labels = {
        {"PnlNewPass",
         {{QStringLiteral("이 용 자  I D"), "EdtPassID"},
          {QStringLiteral("기존비밀번호"), "EdtOrgPass"},
          {QStringLiteral("신규비밀번호"), "EdtNewPass1"},
          {QStringLiteral("비밀번호확인"), "EdtNewPass2"}}},
        {"PnlNewID",
         {{QStringLiteral("이용자ID"), "EdtNewID"},
          {QStringLiteral("성     명"), "EdtNewName"},
          {QStringLiteral("휴대전화"), "EdtNewPhone"}}},
        {"PnlForgetPass",
         {{QStringLiteral("이용자ID"), "EdtForgetID"},
          {QStringLiteral("성      명"), "EdtForgetName"},
          {QStringLiteral("휴대전화"), "EdtForgetPhone"}}},
    };
    // Notes with their exact positions; the password-change panel has none.
    const std::map<QByteArray, std::vector<std::pair<QString, QPoint>>> notes = {
        {"PnlNewPass", {}},
        {"PnlNewID",
         {{QStringLiteral("* 등록한 휴대전화로 임시 비밀번호가 SMS 발송됩니다.  "), {72, 185}},
          {QStringLiteral("비밀번호 변경후 사용하시기 바랍니다."), {82, 203}}}},
        {"PnlForgetPass",
         {{QStringLiteral("* 입력한 내용이 기존 등록된 정보와 일치하면 비밀번호가 초기화 되며 "), {19, 200}},
          {QStringLiteral("임시비번이 SMS로 발송되오니 비밀번호 변경 후 사용 바랍니다."), {30, 220}}}},
    };
    // A fresh rig for each panel, so each starts from the login panel at the normal window size.
    for (const TitleCase& c : titles) {
      Rig rig;
      rig.Click(OpenerOf(c.panel));
      QWidget* panel = rig.Find(c.panel);
      // An open panel covers the whole window.
      QCOMPARE(panel->geometry(), QRect(QPoint(0, 0), rig.login->size()));
      QWidget* strip = rig.Find(c.strip);
      QCOMPARE(strip->geometry(), c.geometry);
      // The caption's object name is the strip's name followed by "Caption".
      auto* caption = rig.Find<QLabel>((QByteArray(c.strip) + "Caption").constData());
      QCOMPARE(caption->text(), c.title);
      QCOMPARE(caption->font().pixelSize(), 16);
      QVERIFY(caption->font().bold());

      const QImage image = panel->grab().toImage();
      // The strip's colour at its right end, white around it, the text drawn dark.
      QCOMPARE(Pixel(image, c.geometry.right() - 3, c.geometry.top() + 3), c.color);
      QCOMPARE(Pixel(image, c.geometry.left() - 3, c.geometry.top() + 3), QColor(Qt::white));
      QCOMPARE(Pixel(image, 5, panel->height() - 5), QColor(Qt::white));
      bool dark_text = false;
      const QRect caption_area = caption->geometry().translated(strip->pos());
      // Any pixel of lightness below 80 inside the caption counts as text, and the search ends at
      // the first one.
      for (int x = caption_area.left(); x < caption_area.right() && !dark_text; ++x) {
        for (int y = caption_area.top(); y < caption_area.bottom(); ++y) {
          if (Pixel(image, x, y).lightness() < 80) {
            dark_text = true;
            break;
          }
        }
      }
      QVERIFY2(dark_text, c.panel);

      const QList<QLabel*> all = panel->findChildren<QLabel*>();
      // The first label in the panel whose text matches exactly, or nullptr.
      const auto find_label = [&](const QString& text) -> QLabel* {
        for (QLabel* label : all) {
          if (label->text() == text) return label;
        }
        return nullptr;
      };
      for (const auto& [text, field] : labels.at(c.panel)) {
        QLabel* label = find_label(text);
        QVERIFY2(label, qPrintable(text));
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(83, 77, 64));
        // On the field's line, left of it.
        const QRect edit = rig.Edit(field)->geometry();
        // A label sits on its field's centre line and ends before the field begins.
        QCOMPARE(label->geometry().center().y(), edit.center().y());
        QVERIFY(label->geometry().right() < edit.left());
      }
      for (const auto& [text, at] : notes.at(c.panel)) {
        QLabel* note = find_label(text);
        QVERIFY2(note, qPrintable(text));
        QCOMPARE(note->pos(), at);
        QCOMPARE(note->font().pixelSize(), 12);
        QVERIFY(!note->font().bold());
        QCOMPARE(note->palette().color(QPalette::WindowText), QColor(208, 0, 0));
        // The note ends inside the panel, so none of its text is cut off.
        QVERIFY(note->geometry().right() < panel->width());  // the whole note is seen
      }
    }
  }

  void TermsBoxesAreFramedByTheirRectangles() {
    Rig rig;
    rig.Click("SBtnNewID");
    // The two frame rectangles around the terms boxes start at x = 15 and at y = 250 and y = 421.
    const QImage image = rig.Find("PnlNewID")->grab().toImage();
    // The frame's left and top lines are drawn, the box inside is white.
    for (const QPoint p : {QPoint(15, 300), QPoint(200, 250), QPoint(15, 450), QPoint(200, 421)}) {
      QVERIFY2(Pixel(image, p.x(), p.y()).lightness() < 200,
               qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
    // One pixel right of the left frame line is already the box's white.
    QCOMPARE(Pixel(image, 16, 300), QColor(Qt::white));
  }

  void TabReachesFieldsAndCheckBoxesButNoButton() {
    struct Case {
      const char* panel;
      // The list ends with its first entry, so it also shows that Tab wraps round; no button ever
      // appears in it.
      QStringList cycle;  // from the field the panel focuses, once round
    };
    const Case cases[] = {
        {"PnlNewPass", {"EdtOrgPass", "EdtNewPass1", "EdtNewPass2", "EdtOrgPass"}},
        {"PnlNewID",
         {"EdtNewID", "EdtNewName", "EdtNewPhone", "CBoxConfirm1", "REdtNoti1", "CBoxConfirm2",
          "REdtNoti2", "EdtNewID"}},
        {"PnlForgetPass", {"EdtForgetName", "EdtForgetPhone", "EdtForgetName"}},
    };
    for (const Case& c : cases) {
      Rig rig;
      rig.Click(OpenerOf(c.panel));
      QStringList seen{rig.Focused()};
      for (int i = 1; i < c.cycle.size(); ++i) {
        // The key goes to whichever widget holds focus now, as a real Tab would.
        QTest::keyClick(rig.login->focusWidget(), Qt::Key_Tab);
        seen << rig.Focused();
      }
      QCOMPARE(seen, c.cycle);
    }
  }

  void PanelsOpenWithTheirFieldsAndReturnToTheLoginPanel() {
    Rig rig;
    rig.Type("EdtUserID", QStringLiteral(" trader01"));
    rig.Click("SBtnNewPass");
    QCOMPARE(rig.Shown(), QStringList{"PnlNewPass"});
    // The login panel's user ID is copied into the panel as typed, leading space included.
    QCOMPARE(rig.Edit("EdtPassID")->text(), QStringLiteral(" trader01"));
    QCOMPARE(rig.Focused(), QStringLiteral("EdtOrgPass"));
    rig.Type("EdtOrgPass", QStringLiteral("typed"));
    rig.Click("BtnReturn");
    QCOMPARE(rig.Shown(), QStringList{"PnlLogin"});
    rig.Click("SBtnNewPass");
    // Leaving and reopening a panel keeps what its fields hold.
    QCOMPARE(rig.Edit("EdtOrgPass")->text(), QStringLiteral("typed"));  // fields are kept
    rig.Click("BtnReturn");

    rig.Type("EdtUserID", QStringLiteral("other01"));
    rig.Click("BtnForgetPass");
    QCOMPARE(rig.Shown(), QStringList{"PnlForgetPass"});
    QCOMPARE(rig.Edit("EdtForgetID")->text(), QStringLiteral("other01"));
    QCOMPARE(rig.Focused(), QStringLiteral("EdtForgetName"));
    rig.Click("BtnForgetCancel");
    QCOMPARE(rig.Shown(), QStringList{"PnlLogin"});
    // Opening and closing panels sends no request.
    QVERIFY(rig.Requests().empty());
  }

  void NewMemberPanelGrowsTheWindowAndCancelRestoresIt() {
    Rig rig;
    const QPoint start = rig.login->pos();
    QCOMPARE(rig.login->size(), QSize(420, 294));
    // Done twice, to show that cancel restores size and position and that a reopened panel starts
    // unticked again.
    for (int round = 0; round < 2; ++round) {
      rig.Click("SBtnNewID");
      QCOMPARE(rig.Shown(), QStringList{"PnlNewID"});
      // The window grows by 260 pixels and moves up by 150, so its top moves while its bottom
      // moves down by 110.
      QCOMPARE(rig.login->size(), QSize(420, 554));
      QCOMPARE(rig.login->pos(), start - QPoint(0, 150));
      QCOMPARE(rig.Find("PnlNewID")->geometry(), QRect(0, 0, 420, 554));
      QCOMPARE(rig.Focused(), QStringLiteral("EdtNewID"));

      // Both boxes start unticked each time, and the join button follows them.
      auto* entry = rig.Find<QPushButton>("BtnEntry");
      auto* confirm1 = rig.Find<QCheckBox>("CBoxConfirm1");
      auto* confirm2 = rig.Find<QCheckBox>("CBoxConfirm2");
      QVERIFY(!confirm1->isChecked() && !confirm2->isChecked());
      QVERIFY(!entry->isEnabled());
      // Clicked near the box's left edge, away from the end of its long caption.
      QTest::mouseClick(confirm1, Qt::LeftButton, {}, QPoint(6, 8));
      QVERIFY(confirm1->isChecked());
      QVERIFY(!entry->isEnabled());
      QTest::mouseClick(confirm2, Qt::LeftButton, {}, QPoint(6, 8));
      QVERIFY(entry->isEnabled());
      // Space on the focused box toggles it like a click.
      QTest::keyClick(confirm1, Qt::Key_Space);  // unticked by the keyboard
      QVERIFY(!entry->isEnabled());
      QTest::mouseClick(confirm1, Qt::LeftButton, {}, QPoint(6, 8));
      QVERIFY(entry->isEnabled());

      rig.Click("BtnExitEnt");
      QCOMPARE(rig.Shown(), QStringList{"PnlLogin"});
      QCOMPARE(rig.login->size(), QSize(420, 294));
      QCOMPARE(rig.login->pos(), start);
    }

    // The join button does nothing while disabled.
    rig.Click("SBtnNewID");
    rig.Type("EdtNewID", QStringLiteral("newbie01"));
    rig.Type("EdtNewName", QStringLiteral("김철수"));
    rig.Type("EdtNewPhone", QStringLiteral("010-1234-5678"));
    // Both boxes are unticked after the reopen, so the button is disabled and the click goes
    // nowhere.
    rig.Click("BtnEntry");
    // Long enough for a request to reach the peer, had one been sent.
    QTest::qWait(50);
    QVERIFY(rig.fakes.prompter.informed.isEmpty());
    QVERIFY(rig.Requests().empty());
  }

  void FailedChecksShowTheirMessageAndSendNothing() {
    struct Case {
      const char* panel;
      std::vector<std::pair<const char*, QString>> typed;
      const char* focus_before;  // where the focus is when the button is pressed
      const char* button;
      QString message;
      std::vector<const char*> emptied;
      const char* selected;  // nullptr: no field is wholly selected
      const char* focus_after;
    };
    // Each case fails one check: "abcd " is four characters once trimmed; "abcde" and "abcde "
    // differ, so both new fields are emptied; "old" and "abcd" are under five; "K" and "김" pass
    // the name check, but "011-1234-5678" fails the new-member phone check.
    const Case cases[] = {
        {"PnlNewPass",
         {{"EdtPassID", "abcd "}, {"EdtOrgPass", "old-pass"}, {"EdtNewPass1", "x"}, {"EdtNewPass2", "x"}},
         "EdtOrgPass", "BtnChgPass", QStringLiteral("이용자 ID를 정확히 입력하세요!"), {}, nullptr,
         "EdtPassID"},
        {"PnlNewPass",
         {{"EdtPassID", "trader01"}, {"EdtOrgPass", "old-pass"}, {"EdtNewPass1", "abcde"},
          {"EdtNewPass2", "abcde "}},
         "EdtOrgPass", "BtnChgPass",
         QStringLiteral("신규 비밀번호와 확인 비밀번호가 서로 다릅니다. 다시 입력하세요!"),
         {"EdtNewPass1", "EdtNewPass2"}, nullptr, "EdtNewPass1"},
        {"PnlNewPass",
         {{"EdtPassID", "trader01"}, {"EdtOrgPass", "old"}, {"EdtNewPass1", "abcde"},
          {"EdtNewPass2", "abcde"}},
         "EdtNewPass2", "BtnChgPass", QStringLiteral("기존 비밀번호는 최소 5자 이상이어야 합니다."),
         {}, "EdtOrgPass", "EdtOrgPass"},
        {"PnlNewPass",
         {{"EdtPassID", "trader01"}, {"EdtOrgPass", "old-pass"}, {"EdtNewPass1", "abcd"},
          {"EdtNewPass2", "abcd"}},
         "EdtOrgPass", "BtnChgPass", QStringLiteral("신규 비밀번호는 최소 5자 이상이어야 합니다."),
         {"EdtNewPass1", "EdtNewPass2"}, nullptr, "EdtNewPass1"},
        {"PnlNewID", {{"EdtNewID", "abcd"}}, "EdtNewPhone", "BtnEntry",
         QStringLiteral("이용자ID는 최소 5자 이상이여야 합니다."), {}, nullptr, "EdtNewID"},
        {"PnlNewID", {{"EdtNewID", "newbie01"}, {"EdtNewName", "K"}}, "EdtNewID", "BtnEntry",
         QStringLiteral("성명을 입력하세요."), {}, nullptr, "EdtNewName"},
        {"PnlNewID",
         {{"EdtNewID", "newbie01"}, {"EdtNewName", "김"}, {"EdtNewPhone", "011-1234-5678"}},
         "EdtNewID", "BtnEntry", QStringLiteral("휴대전화 번호를 정확히 입력하세요."), {}, nullptr,
         "EdtNewPhone"},
        {"PnlForgetPass", {{"EdtForgetID", "abc"}}, "EdtForgetName", "BtnForgetOK",
         QStringLiteral("이용자 ID를 정확히 입력하세요!"), {}, nullptr, "EdtForgetID"},
        {"PnlForgetPass", {{"EdtForgetID", "trader01"}, {"EdtForgetName", " K "}}, "EdtForgetPhone",
         "BtnForgetOK", QStringLiteral("성명을 정확히 입력하세요!"), {"EdtForgetName"}, nullptr,
         "BtnForgetOK"},  // the focus stays on the pressed button
        {"PnlForgetPass",
         {{"EdtForgetID", "trader01"}, {"EdtForgetName", "홍길동"}, {"EdtForgetPhone", " 010123456 "}},
         "EdtForgetName", "BtnForgetOK", QStringLiteral("휴대전화 번호를 정확히 입력하세요!"), {},
         nullptr, "BtnForgetOK"},
    };
    for (const Case& c : cases) {
      Rig rig;
      rig.Click(OpenerOf(c.panel));
      // The join button stays disabled until both boxes are ticked, and only then do its checks
      // run.
      if (QByteArray(c.panel) == "PnlNewID") {
        rig.Find<QCheckBox>("CBoxConfirm1")->setChecked(true);
        rig.Find<QCheckBox>("CBoxConfirm2")->setChecked(true);
      }
      for (const auto& [field, text] : c.typed) rig.Type(field, text);
      // Focus is placed away from the expected field, so focus_after shows where the check itself
      // moved it.
      rig.Edit(c.focus_before)->setFocus();
      rig.Click(c.button);
      QCOMPARE(rig.fakes.prompter.informed, QStringList{c.message});
      for (const char* field : c.emptied) QVERIFY2(rig.Edit(field)->text().isEmpty(), field);
      if (c.selected) QVERIFY2(rig.AllSelected(c.selected), c.selected);
      QCOMPARE(rig.Focused(), QString::fromLatin1(c.focus_after));
      QCOMPARE(rig.Shown(), QStringList{c.panel});
      // Fields that the check does not empty keep what was typed.
      for (const auto& [field, text] : c.typed) {
        // Only the fields the check does not empty must keep what was typed.
        if (std::find(c.emptied.begin(), c.emptied.end(), field) == c.emptied.end()) {
          QCOMPARE(rig.Edit(field)->text(), text);
        }
      }
      QTest::qWait(30);
      // After the pause, not one of the failed checks has sent a request.
      QVERIFY(rig.Requests().empty());
    }
  }

  void RequestsCarryTheFieldsWhereTheServiceReadsThem() {
    Rig rig;
    rig.Type("EdtUserID", QStringLiteral(" trader01"));
    rig.Click("SBtnNewPass");
    rig.Type("EdtOrgPass", QStringLiteral(" old-pass"));
    rig.Type("EdtNewPass1", QStringLiteral("abcd "));
    rig.Type("EdtNewPass2", QStringLiteral("abcd "));
    rig.Click("BtnChgPass");
    // Each request is awaited before the next is made, so sent[0..2] are change, entry and reset
    // in that order.
    QTRY_COMPARE(rig.Requests().size(), std::size_t{1});
    // The cancel buttons only switch panels back; the requests already sent stay as they are.
    rig.Click("BtnReturn");

    rig.Click("SBtnNewID");
    rig.Find<QCheckBox>("CBoxConfirm1")->setChecked(true);
    rig.Find<QCheckBox>("CBoxConfirm2")->setChecked(true);
    rig.Type("EdtNewID", QStringLiteral(" newbie"));
    rig.Type("EdtNewName", QStringLiteral("가나다라마바사아자차카타"));  // 24 bytes for 20
    rig.Type("EdtNewPhone", QStringLiteral(" 010-1234-5678 "));
    rig.Click("BtnEntry");
    QTRY_COMPARE(rig.Requests().size(), std::size_t{2});
    rig.Click("BtnExitEnt");

    rig.Type("EdtUserID", QStringLiteral(" trader01 "));
    rig.Click("BtnForgetPass");
    rig.Type("EdtForgetName", QStringLiteral(" 홍길동 "));
    rig.Type("EdtForgetPhone", QStringLiteral(" 010-123-456 "));
    rig.Click("BtnForgetOK");
    QTRY_COMPARE(rig.Requests().size(), std::size_t{3});
    QVERIFY(rig.fakes.prompter.informed.isEmpty());

    const std::vector<AccountRecord> sent = rig.Requests();
    const RecordReader change(sent[0]);
    QVERIFY(change.ShortStringIs(0, 8, "CHGPASS0"));
    QCOMPARE(change.ReadText(11, 20), std::string(" trader01"));
    QCOMPARE(change.ReadText(32, 20), std::string("abcd "));      // the new password, as typed
    // The current password, leading space kept, goes in the 30-byte field at 59, after the new
    // one.
    QCOMPARE(change.ReadText(59, 30), std::string(" old-pass"));  // the current one

    const RecordReader entry(sent[1]);
    QVERIFY(entry.ShortStringIs(0, 8, "ENTRYID0"));
    QCOMPARE(entry.ReadText(11, 20), std::string(" newbie"));
    QCOMPARE(int(sent[1][32]), 20);
    // Twelve Hangul characters are 24 CP949 bytes; only the first 20 bytes, ten characters, are
    // sent.
    QCOMPARE(entry.ReadText(32, 20), Utf8ToCp949("가나다라마바사아자차"));
    // The phone has its spaces and dashes removed: " 010-1234-5678 " becomes "01012345678".
    QCOMPARE(entry.ReadText(59, 30), std::string("01012345678"));

    const RecordReader reset(sent[2]);
    QVERIFY(reset.ShortStringIs(0, 8, "INITPASS"));
    // The ID comes from the login panel's " trader01 " and is sent trimmed.
    QCOMPARE(reset.ReadText(11, 20), std::string("trader01"));
    QCOMPARE(reset.ReadText(32, 20), std::string("010-123-456"));
    // In this request the phone, trimmed but with its dashes, is at 32 and the name at 59, the
    // other way round from the entry request.
    QCOMPARE(reset.ReadText(59, 30), Utf8ToCp949("홍길동"));
  }

  void RepliesShowTheirMessageAndEffect() {
    struct Case {
      const char* panel;  // shown when the reply arrives
      std::string_view type;
      const char* code;
      QString message;
      const char* panel_after;
      const char* selected_and_focused;  // nullptr: the focus is not moved
    };
    // Each result code with the panel shown when it arrives, the expected message, the panel after
    // it, and the field left selected and focused.
    const Case cases[] = {
        {"PnlNewPass", kChangePasswordMessage, "00", QStringLiteral("비밀번호가 정상적으로 변경되었습니다."),
         "PnlLogin", "EdtPassWd"},
        {"PnlNewPass", kChangePasswordMessage, "01",
         QStringLiteral("등록된 사용자가 아닙니다. 이용자ID를 확인하세요!"), "PnlNewPass", nullptr},
        {"PnlNewPass", kChangePasswordMessage, "02",
         QStringLiteral("기존 비밀번호가 틀립니다. 확인후 다시 변경하시기 바랍니다."), "PnlNewPass",
         "EdtOrgPass"},
        {"PnlNewID", kEntryMessage, "00",
         QStringLiteral("정상적으로 회원 가입이 완료 되었습니다. (임시비밀번호 SMS 전송)"), "PnlLogin",
         "EdtPassWd"},
        {"PnlNewID", kEntryMessage, "01",
         QStringLiteral("이미 등록된 ID입니다. 다른 ID로 가입하시기 바랍니다. "), "PnlNewID", nullptr},
        {"PnlNewID", kEntryMessage, "02",
         QStringLiteral("동일한 휴대전화 번호가 이미 가입되어 있습니다. (이중가입 불가)"), "PnlNewID",
         nullptr},
        {"PnlForgetPass", kInitPasswordMessage, "00",
         QStringLiteral("비밀번호가 초기화되었습니다.(임시비밀번호 SMS 발송)"), "PnlLogin", "EdtPassWd"},
        {"PnlForgetPass", kInitPasswordMessage, "01",
         QStringLiteral("입력한 내용과 기존 등록 정보가 불일치하여 비밀번호 초기화를 할 수 없습니다."),
         "PnlForgetPass", "EdtForgetID"},
        // A "00" returns to the login panel whichever panel is shown.
        {"PnlForgetPass", kChangePasswordMessage, "00",
         QStringLiteral("비밀번호가 정상적으로 변경되었습니다."), "PnlLogin", "EdtPassWd"},
        {"PnlNewPass", kEntryMessage, "00",
         QStringLiteral("정상적으로 회원 가입이 완료 되었습니다. (임시비밀번호 SMS 전송)"), "PnlLogin",
         "EdtPassWd"},
        {"PnlNewID", kInitPasswordMessage, "00",
         QStringLiteral("비밀번호가 초기화되었습니다.(임시비밀번호 SMS 발송)"), "PnlLogin", "EdtPassWd"},
    };
    for (const Case& c : cases) {
      Rig rig;
      const QPoint start = rig.login->pos();
      // A user ID and a password on the login panel, so a return to it leaves EdtPassWd with text
      // that can be wholly selected.
      rig.Type("EdtUserID", QStringLiteral("trader01"));
      rig.Type("EdtPassWd", QStringLiteral("secret1"));
      rig.Click(OpenerOf(c.panel));
      // Typed whichever panel is open, so the "02" case has text in EdtOrgPass to select.
      rig.Type("EdtOrgPass", QStringLiteral("old-pass"));
      // Kept to show that the focus does not move when a case leaves it.
      const QString focus_before = rig.Focused();
      QCOMPARE(rig.Reply({BuildResultReply(c.type, c.code)}), QStringList{c.message});
      QCOMPARE(rig.Shown(), QStringList{c.panel_after});
      if (c.selected_and_focused) {
        QVERIFY2(rig.AllSelected(c.selected_and_focused), c.selected_and_focused);
        QCOMPARE(rig.Focused(), QString::fromLatin1(c.selected_and_focused));
      } else {
        QCOMPARE(rig.Focused(), focus_before);
      }
      // The window is enlarged exactly while the new-member panel is shown.
      const bool enlarged = QByteArray(c.panel_after) == "PnlNewID";
      // Compared with the position taken before the panel opened: 150 pixels higher while the
      // panel is shown, back at the start otherwise.
      QCOMPARE(rig.login->size(), QSize(420, enlarged ? 554 : 294));
      QCOMPARE(rig.login->pos(), enlarged ? start - QPoint(0, 150) : start);
    }
  }

  // A registration's "00" that arrives after the member has left the panel
  // (or a second one) must not shrink the window again.
  void LateRegistrationReplyLeavesTheWindowWhole() {
    Rig rig;
    const QPoint start = rig.login->pos();
    rig.Click("SBtnNewID");
    rig.Click("BtnExitEnt");
    // Both arrive after the member has returned to the login panel.
    rig.Reply({BuildResultReply(kEntryMessage, "00"), BuildResultReply(kEntryMessage, "00")});
    QCOMPARE(rig.Shown(), QStringList{"PnlLogin"});
    QCOMPARE(rig.login->size(), QSize(420, 294));
    QCOMPARE(rig.login->pos(), start);
    // And the panel still opens at its full height.
    rig.Click("SBtnNewID");
    // Reopening still grows the window to its full height from where it was.
    QCOMPARE(rig.login->size(), QSize(420, 554));
    QCOMPARE(rig.login->pos(), start - QPoint(0, 150));
  }

  void UnknownCodesChangeNothing() {
    for (const char* panel : {"PnlNewPass", "PnlNewID", "PnlForgetPass"}) {
      Rig rig;
      rig.Click(OpenerOf(panel));
      // Text in both fields, so any selection or clearing a reply caused would show.
      rig.Type("EdtOrgPass", QStringLiteral("old-pass"));
      rig.Type("EdtForgetID", QStringLiteral("trader01"));
      const QSize size = rig.login->size();
      const QString focus = rig.Focused();
      // Codes that have no message for their type: "03", "0", "99", the empty one, "10", and "02",
      // which is known for the other two types but not for a password reset.
      const QStringList shown = rig.Reply({
          BuildResultReply(kChangePasswordMessage, "03"),
          BuildResultReply(kChangePasswordMessage, "0"),
          BuildResultReply(kEntryMessage, "99"),
          BuildResultReply(kEntryMessage, ""),
          BuildResultReply(kInitPasswordMessage, "02"),
          BuildResultReply(kInitPasswordMessage, "10"),
      });
      // On failure the messages that did show are printed, joined by "|".
      QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));
      QCOMPARE(rig.Shown(), QStringList{panel});
      QCOMPARE(rig.login->size(), size);
      QCOMPARE(rig.Focused(), focus);
      QCOMPARE(rig.Edit("EdtOrgPass")->text(), QStringLiteral("old-pass"));
      QVERIFY(rig.Edit("EdtOrgPass")->selectedText().isEmpty());
      QVERIFY(rig.Edit("EdtForgetID")->selectedText().isEmpty());
    }
  }
};

}  // namespace pex

// QTEST_MAIN makes the application object and runs each private slot as a test case.
QTEST_MAIN(pex::MaintenancePanelsTest)
#include "maintenance_panels_test.moc"
