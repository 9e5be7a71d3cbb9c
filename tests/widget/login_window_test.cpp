/*
 * Drives the login dialog against a fake account peer on loopback and checks its layout, the
 * server list and its scrolling notice, the bytes of the login request, the reply for each result
 * code, forced logouts and an unreachable service. Each case builds a Rig, whose constructor waits
 * until the dialog has connected and sent its first 570-byte request, the server list's.
 * SendServerList then answers that request and waits for the selector to fill. LoginRequests reads
 * everything the peer received after that first request as 570-byte records, so the order of sends
 * in a case decides each request's index. Prompts, stored settings and process terminations are
 * observed through FakeServices.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/client.h"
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

class LoginWindowTest : public QObject {
  Q_OBJECT

 private:
  // One dialog with its fakes and its peer for one case. Members are destroyed in reverse order,
  // so under_test, which was built from fakes.services() and connects to peer, goes before both of
  // them.
  struct Rig {
    FakeServices fakes;
    FakePeer peer;
    // Held by pointer because it can only be made in the constructor body, once the config carries
    // the peer's port.
    std::unique_ptr<testing::LoginUnderTest> under_test;
    // Not owned: it points into under_test and is valid only while under_test lives.
    LoginDialog* login = nullptr;

    Rig() {
      ClientConfig config = ClientConfig::Defaults();
      // Sends the dialog's account connection to this case's peer rather than to the default port.
      config.account_port = peer.port();
      under_test = std::make_unique<testing::LoginUnderTest>(config, fakes.services());
      login = &under_test->dialog;
      // qFatal ends the whole test run, not just this case, when the dialog never connects.
      if (!peer.WaitForClient()) qFatal("the login window did not connect");
      // The first request is the server list's.
      QTRY_VERIFY_WITH_TIMEOUT(peer.Received().size() >= 570, 5000);
    }
    template <typename T>
    T* Find(const char* name) {
      // findChild by object name returns null when no child has that name; most callers
      // dereference the result straight away.
      return login->findChild<T*>(QString::fromLatin1(name));
    }
    void SendServerList(int servers, const std::string& notice = "공지") {
      ServerList list;
      for (int i = 0; i < servers; ++i) {
        list.names[i] = Utf8ToCp949("서버" + std::to_string(i + 1));
        list.addresses[i] = "127.0.0." + std::to_string(i + 1);
      }
      list.notice = Utf8ToCp949(notice);
      // The names and the notice were converted to CP949 above, because that is the text encoding
      // the reply is built from.
      peer.Send(BuildServerListReply(list));
      QTRY_COMPARE_WITH_TIMEOUT(Find<QComboBox>("CBoxServer")->count(), servers, 5000);
    }
    // The login requests received after the server-list request.
    std::vector<AccountRecord> LoginRequests() {
      std::vector<AccountRecord> out;
      const QByteArray& all = peer.Received();
      // Starts at 570 to skip the server-list request and keeps only whole records. With 1500
      // bytes received, at = 570 takes bytes 570..1139, and at = 1140 stops because 1710 > 1500.
      for (qsizetype at = 570; at + 570 <= all.size(); at += 570) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(all.constData() + at);
        out.emplace_back(p, p + 570);
      }
      return out;
    }
  };

 private slots:
  // Runs once before every case, so each dialog is laid out with the same substitute fonts for its
  // Korean text.
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void LayoutFollowsTheWindowDesign() {
    Rig rig;
    LoginDialog& w = *rig.login;
    QCOMPARE(w.windowTitle(), QStringLiteral("LOGIN"));
    QCOMPARE(w.size(), QSize(420, 294));
    struct Control {
      const char* name;
      QRect geometry;
      QString text;
    };
    // Expected geometry and caption of each button, in the dialog's logical pixels.
    const Control controls[] = {
        {"SBtnNewID", {168, 18, 63, 22}, QStringLiteral("신규가입")},
        {"SBtnNewPass", {238, 18, 77, 22}, QStringLiteral("비밀번호변경")},
        {"BtnForgetPass", {322, 18, 77, 22}, QStringLiteral("비밀번호분실")},
        {"BtnOK", {152, 220, 79, 28}, QStringLiteral("접속")},
        {"BtnCancel", {258, 220, 79, 28}, QStringLiteral("취소")},
    };
    for (const Control& c : controls) {
      auto* button = rig.Find<QPushButton>(c.name);
      // Checked before the pointer is used, so a missing object name fails with that name instead
      // of crashing.
      QVERIFY2(button, c.name);
      QCOMPARE(button->geometry(), c.geometry);
      QCOMPARE(button->text(), c.text);
    }
    auto* user = rig.Find<QLineEdit>("EdtUserID");
    auto* password = rig.Find<QLineEdit>("EdtPassWd");
    QCOMPARE(user->geometry(), QRect(152, 116, 185, 24));
    QCOMPARE(password->geometry(), QRect(152, 147, 185, 22));
    QCOMPARE(rig.Find<QComboBox>("CBoxServer")->geometry(), QRect(152, 176, 185, 21));
    QCOMPARE(rig.Find<QWidget>("PnlNotiMsg")->geometry(), QRect(6, 258, 408, 25));
    QCOMPARE(user->maxLength(), 20);
    QCOMPARE(password->maxLength(), 20);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(user->font().pixelSize(), 16);
    QVERIFY(user->font().bold());
    // The user ID and the buttons are skipped by Tab; the password is not.
    QVERIFY(!(user->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(rig.Find<QPushButton>("BtnOK")->focusPolicy() & Qt::TabFocus));
    QVERIFY(password->focusPolicy() & Qt::TabFocus);
    // The default button is the one that Enter triggers from the password field, as
    // PasswordCheckCountsBytesAfterTrimmingAndSendsAsTyped relies on.
    QVERIFY(rig.Find<QPushButton>("BtnOK")->isDefault());
    auto* notice = rig.Find<QLabel>("LblNotiMsg");
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(221, 0, 0));
    QCOMPARE(notice->font().pixelSize(), 12);
  }

  void ServerListFillsSelectorFieldsAndNotice() {
    Rig rig;
    // The first nine bytes the peer received name the server-list request.
    const QByteArray first = rig.peer.Received().left(9);
    QCOMPARE(first, QByteArray("\x08SRVLIST0", 9));

    rig.SendServerList(3, "오늘의 공지");
    auto* servers = rig.Find<QComboBox>("CBoxServer");
    QCOMPARE(servers->itemText(2), QStringLiteral("서버3"));
    QCOMPARE(servers->currentIndex(), 0);
    QCOMPARE(rig.Find<QLineEdit>("EdtUserID")->text(), QStringLiteral("kivopex"));  // first run
    auto* notice = rig.Find<QLabel>("LblNotiMsg");
    QCOMPARE(notice->text(), QStringLiteral("오늘의 공지"));
    // The notice starts just past the window's right edge, at the frame's width, and the ticker
    // moves it left from there.
    QCOMPARE(notice->x(), rig.login->frameGeometry().width());
    auto* ticker = rig.login->findChild<QTimer*>(QStringLiteral("TimerNoti"));
    QVERIFY(ticker->isActive());
    // The notice advances every 70 ms while the ticker runs.
    QCOMPARE(ticker->interval(), 70);
    // A mouse press on the notice pauses it, the release resumes it.
    QTest::mousePress(notice, Qt::LeftButton);
    QVERIFY(!ticker->isActive());
    QTest::mouseRelease(notice, Qt::LeftButton);
    QVERIFY(ticker->isActive());
    const int x = notice->x();
    // After the release the ticker moves the notice again; QTRY waits until it has gone at least 2
    // pixels left.
    QTRY_VERIFY(notice->x() <= x - 2);
  }

  // Server number 7 is outside a two-server list, so nothing is selected, and the login request
  // carries "-1" at offset 53.
  void RememberedServerOutsideTheListSelectsNothing() {
    Rig rig;
    std::string error;
    // Written after the dialog exists but before the list arrives; the checks below show the
    // remembered values are applied when the list is handled.
    rig.fakes.store.Write("UserID", "trader", error);
    rig.fakes.store.Write("ServerNo", "7", error);
    rig.fakes.store.Write("PassWord", "saved!", error);
    rig.SendServerList(2);
    QCOMPARE(rig.Find<QComboBox>("CBoxServer")->currentIndex(), -1);
    QCOMPARE(rig.Find<QLineEdit>("EdtPassWd")->text(), QStringLiteral("saved!"));

    QTest::mouseClick(rig.Find<QPushButton>("BtnOK"), Qt::LeftButton);
    // QTRY because the request reaches the peer only after a trip through the socket.
    QTRY_COMPARE(rig.LoginRequests().size(), std::size_t{1});
    const AccountRecord request = rig.LoginRequests()[0];
    const RecordReader r(request);
    QVERIFY(r.ShortStringIs(0, 8, "LOGINMSG"));
    QCOMPARE(r.ReadText(11, 20), std::string("trader"));
    QCOMPARE(r.ReadText(53, 2), std::string("-1"));
  }

  // "abcd  " is six characters but only four once trimmed, so it is rejected and left wholly
  // selected. " abcde" trims to five, passes, and goes out with its leading space.
  void PasswordCheckCountsBytesAfterTrimmingAndSendsAsTyped() {
    Rig rig;
    rig.SendServerList(1);
    auto* password = rig.Find<QLineEdit>("EdtPassWd");
    password->setText(QStringLiteral("abcd  "));
    QTest::mouseClick(rig.Find<QPushButton>("BtnOK"), Qt::LeftButton);
    QCOMPARE(rig.fakes.prompter.informed, QStringList{QStringLiteral("비밀번호(5자이상)를 입력하세요!")});
    QCOMPARE(password->selectedText(), QStringLiteral("abcd  "));

    password->setText(QStringLiteral(" abcde"));
    QTest::keyClick(password, Qt::Key_Return);  // Enter presses the connect button
    QTRY_COMPARE(rig.LoginRequests().size(), std::size_t{1});
    QCOMPARE(RecordReader(rig.LoginRequests()[0]).ReadText(32, 20), std::string(" abcde"));
    // Still only the first message: the second attempt passed the check and showed nothing.
    QCOMPARE(rig.fakes.prompter.informed.size(), 1);
  }

  void LoginRepliesByResultCode() {
    Rig rig;
    rig.SendServerList(3);
    rig.Find<QComboBox>("CBoxServer")->setCurrentIndex(2);
    rig.Find<QLineEdit>("EdtUserID")->setText(QStringLiteral(" 홍길동"));

    // The two replies go out back to back; since the count below reaches only 1, "0" showed no
    // message.
    rig.peer.Send(BuildResultReply(kLoginMessage, "0"));  // unknown code: nothing happens
    rig.peer.Send(BuildResultReply(kLoginMessage, "02"));
    QTRY_COMPARE(rig.fakes.prompter.informed.size(), 1);
    QCOMPARE(rig.fakes.prompter.informed[0],
             QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다."));
    rig.peer.Send(BuildResultReply(kLoginMessage, "01"));
    QTRY_COMPARE(rig.fakes.prompter.informed.size(), 2);
    QCOMPARE(rig.fakes.prompter.informed[1],
             QStringLiteral("등록된 사용자가 아닙니다. 이용자ID를 확인하세요!"));

    // The spy is made before "00" is sent, so the finished signal cannot be missed.
    QSignalSpy finished(rig.login, &QDialog::finished);
    rig.peer.Send(BuildResultReply(kLoginMessage, "00"));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toInt(), int(QDialog::Accepted));
    QCOMPARE(rig.under_test->preferences.user_id, std::string(" 홍길동"));  // as typed
    // Index 2 is the server chosen in the selector above.
    QCOMPARE(rig.under_test->preferences.server_no, 2);
  }

  // A server-list reply and a wrong-password reply are joined into one stream and cut at byte 100.
  // The first record arrives split and the rest arrives joined with the second, and each must act
  // once: two servers, from names A and B, and one message.
  void RecordsSplitOrJoinedAreEachHandledOnce() {
    Rig rig;
    ServerList list;
    list.names = {"A", "B", "", "", ""};
    const AccountRecord reply = BuildServerListReply(list);
    const AccountRecord wrong = BuildResultReply(kLoginMessage, "02");
    std::vector<std::uint8_t> stream(reply.begin(), reply.end());
    stream.insert(stream.end(), wrong.begin(), wrong.end());
    rig.peer.SendRaw(QByteArray(reinterpret_cast<const char*>(stream.data()), 100));
    // The pause lets the dialog read the first 100 bytes on their own, so it has to hold a partial
    // record until the rest comes.
    QTest::qWait(50);
    rig.peer.SendRaw(QByteArray(reinterpret_cast<const char*>(stream.data()) + 100,
                                static_cast<qsizetype>(stream.size() - 100)));
    QTRY_COMPARE(rig.fakes.prompter.informed.size(), 1);
    QCOMPARE(rig.Find<QComboBox>("CBoxServer")->count(), 2);
  }

  void SavePasswordKeyAsksOnlyForCtrlF12() {
    Rig rig;
    rig.SendServerList(1);
    auto* password = rig.Find<QLineEdit>("EdtPassWd");
    password->setText(QStringLiteral(" newpass "));
    // With Shift added the key is not the save key, so no question is asked.
    QTest::keyClick(password, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(rig.fakes.prompter.asked.isEmpty());
    // Answers are queued before the key press; the fake prompter gives them to the questions in
    // turn.
    rig.fakes.prompter.answers = {false};
    QTest::keyClick(password, Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(rig.fakes.prompter.asked,
             QStringList{QStringLiteral("입력한 비밀번호를 저장하시겟습니까?")});
    QCOMPARE(rig.fakes.store.Read("Password"), std::nullopt);
    rig.fakes.prompter.answers = {true};
    QTest::keyClick(password, Qt::Key_F12, Qt::ControlModifier);
    // Stored trimmed, although the field keeps its surrounding spaces.
    QCOMPARE(rig.fakes.store.Read("Password"), std::optional<std::string>("newpass"));
    QCOMPARE(password->text(), QStringLiteral(" newpass "));  // the key is not consumed as text
  }

  void ForcedLogoutsEndTheProcess() {
    const std::pair<std::string_view, QString> cases[] = {
        {kForcedDuplicate, QStringLiteral("다른 PC에서 중복 접속에 의해 강제 종료되었습니다.")},
        {kForcedOut, QStringLiteral("관리자에 의해 강제 종료되었습니다.")},
    };
    // The client ends the run on the account session's word, whatever window is up.
    for (const auto& [type, text] : cases) {
      FakeServices fakes;
      FakePeer peer;
      ClientConfig config = ClientConfig::Defaults();
      config.account_port = peer.port();
      // A whole Client, not just the dialog, because the client reacts to the forced logout from
      // its account session.
      Client client(config, fakes.services());
      client.account().Connect();
      QVERIFY(peer.WaitForClient());
      peer.Send(BuildTypeOnly(type));
      // Counts the requests to end the process that reached the fake services.
      QTRY_COMPARE(fakes.terminations, 1);
      QCOMPARE(fakes.prompter.informed, QStringList{text});
    }
  }

  void UnreachableServiceShowsTheConnectionError() {
    FakeServices fakes;
    ClientConfig config = ClientConfig::Defaults();
    {
      QTcpServer closed;  // take a free port, then free it again
      closed.listen(QHostAddress::LocalHost, 0);
      // The port is read while the server listens; the server closes at the end of the block, so
      // the dialog's connection finds nothing there.
      config.account_port = closed.serverPort();
    }
    testing::LoginUnderTest under_test(config, fakes.services());
    LoginDialog& login = under_test.dialog;
    QTRY_VERIFY_WITH_TIMEOUT(under_test.session.connection_failed(), 5000);
    QCOMPARE(fakes.prompter.informed,
             QStringList{QStringLiteral(
                 " KIVO 관리서버에 연결할 수 없습니다. 잠시후 다시 접속하시기 바랍니다. ")});
    // A failed connection leaves the dialog rejected.
    QCOMPARE(login.result(), int(QDialog::Rejected));
  }
};

}  // namespace pex

// QTEST_MAIN makes the application object and runs each private slot as a test case.
QTEST_MAIN(pex::LoginWindowTest)
#include "login_window_test.moc"
