// A member's whole life through the login window's maintenance panels against
// the real simulator process: register, read the temporary password from the
// simulator's log (where the service's SMS goes), log in with it, change it,
// restart the simulator on the same member database, reset the password and
// log in again.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "support/login_under_test.h"
#include "gui/login/login_dialog.h"
#include "support/fake_services.h"
#include "support/simulator_process.h"
#include "gui/platform/fonts.h"

namespace pex {

using testing::FakeServices;
using testing::SimulatorProcess;

namespace {

const QString kSimulator = QStringLiteral(KIVOPEX_SIM_PATH);
constexpr int kWaitMs = 10000;

const QString kAccepted = QStringLiteral("(logged in)");
const QString kNoMessage = QStringLiteral("(no message)");

ClientConfig ConfigFor(SimulatorProcess& sim) {
  ClientConfig config = ClientConfig::Defaults();
  config.account_port = sim.Port(QStringLiteral("account"));
  config.web_base = "http://127.0.0.1:" + std::to_string(sim.Port(QStringLiteral("web")));
  return config;
}

// The temporary password of the last "SMS" to `phone` logged from `from` on.
QString TemporaryPassword(SimulatorProcess& sim, const QString& phone, qsizetype from) {
  const QRegularExpression sms(
      QStringLiteral("SMS to %1: \\[KIVO\\] 임시 비밀번호는 (\\S+) 입니다")
          .arg(QRegularExpression::escape(phone)));
  return sim.WaitForLog(sms, from, kWaitMs).captured(1);
}

// One run of the client's login window against the simulator, shown
// modelessly so that the test can press its buttons.
class Client {
 public:
  explicit Client(const ClientConfig& config)
      : login_(std::make_unique<testing::LoginUnderTest>(config, fakes_.services())) {
    login_->dialog.show();
  }

  // True once the server list has arrived.
  bool Ready() {
    return QTest::qWaitFor([this] { return Find<QComboBox>("CBoxServer")->count() > 0; }, kWaitMs);
  }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = login_->dialog.findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  void Type(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
  void Tick(const char* name) { Find<QCheckBox>(name)->setChecked(true); }
  LoginDialog& window() { return login_->dialog; }

  // The next message box's text, once it has been shown.
  QString NextMessage() {
    const auto& informed = fakes_.prompter.informed;
    if (!QTest::qWaitFor([&] { return informed.size() > seen_; }, kWaitMs)) return kNoMessage;
    return informed[seen_++];
  }

  // Presses the connect button with these credentials: kAccepted when the
  // dialog closed with OK, otherwise the message shown.
  QString LogIn(const QString& user_id, const QString& password) {
    Type("EdtUserID", user_id);
    Type("EdtPassWd", password);
    QSignalSpy finished(&login_->dialog, &QDialog::finished);
    Click("BtnOK");
    const auto& informed = fakes_.prompter.informed;
    if (!QTest::qWaitFor([&] { return !finished.isEmpty() || informed.size() > seen_; }, kWaitMs)) {
      return kNoMessage;
    }
    if (!finished.isEmpty()) {
      return finished[0][0].toInt() == QDialog::Accepted ? kAccepted : QStringLiteral("(rejected)");
    }
    return informed[seen_++];
  }

 private:
  FakeServices fakes_;
  std::unique_ptr<testing::LoginUnderTest> login_;
  qsizetype seen_ = 0;
};

}  // namespace

class MaintenanceEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  void MemberRoundTripSurvivesARestartOfTheSimulator() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QStringList arguments{QStringLiteral("--data-dir"), data.path(),
                                QStringLiteral("--no-console")};
    const QString id = QStringLiteral("newbie01");
    const QString phone = QStringLiteral("010-5555-1234");
    const QString new_password = QStringLiteral("kivo-new1");

    {
      SimulatorProcess sim(kSimulator, arguments);
      const ClientConfig config = ConfigFor(sim);
      QVERIFY(config.account_port > 0);

      // Registration, with the window back at its normal size afterwards.
      QString temporary;
      {
        Client client(config);
        QVERIFY(client.Ready());
        LoginDialog& w = client.window();
        const QPoint start = w.pos();
        client.Click("SBtnNewID");
        QCOMPARE(w.size(), QSize(420, 554));
        client.Type("EdtNewID", id);
        client.Type("EdtNewName", QStringLiteral("김철수"));
        client.Type("EdtNewPhone", phone);
        client.Tick("CBoxConfirm1");
        client.Tick("CBoxConfirm2");
        const qsizetype log_from = sim.Log().size();
        client.Click("BtnEntry");
        QCOMPARE(client.NextMessage(),
                 QStringLiteral("정상적으로 회원 가입이 완료 되었습니다. (임시비밀번호 SMS 전송)"));
        QCOMPARE(w.CurrentPanel(), LoginPanel::kLogin);
        QCOMPARE(w.size(), QSize(420, 294));
        QCOMPARE(w.pos(), start);
        temporary = TemporaryPassword(sim, phone, log_from);
        QVERIFY2(temporary.size() >= 5, qPrintable(sim.Log()));

        // The same ID, then the same phone under another ID, are refused.
        client.Click("SBtnNewID");
        client.Tick("CBoxConfirm1");
        client.Tick("CBoxConfirm2");
        client.Click("BtnEntry");
        QCOMPARE(client.NextMessage(),
                 QStringLiteral("이미 등록된 ID입니다. 다른 ID로 가입하시기 바랍니다. "));
        client.Type("EdtNewID", QStringLiteral("newbie02"));
        client.Click("BtnEntry");
        QCOMPARE(client.NextMessage(),
                 QStringLiteral("동일한 휴대전화 번호가 이미 가입되어 있습니다. (이중가입 불가)"));
        QCOMPARE(w.CurrentPanel(), LoginPanel::kNewId);
        client.Click("BtnExitEnt");
        QCOMPARE(w.size(), QSize(420, 294));
      }

      // The temporary password logs in.
      {
        Client client(config);
        QVERIFY(client.Ready());
        QCOMPARE(client.LogIn(id, temporary), kAccepted);
      }

      // The password change: a wrong current password, then the right one.
      {
        Client client(config);
        QVERIFY(client.Ready());
        client.Type("EdtUserID", id);
        client.Click("SBtnNewPass");
        client.Type("EdtOrgPass", QStringLiteral("not-the-one"));
        client.Type("EdtNewPass1", new_password);
        client.Type("EdtNewPass2", new_password);
        client.Click("BtnChgPass");
        QCOMPARE(client.NextMessage(),
                 QStringLiteral("기존 비밀번호가 틀립니다. 확인후 다시 변경하시기 바랍니다."));
        client.Type("EdtOrgPass", temporary);
        client.Click("BtnChgPass");
        QCOMPARE(client.NextMessage(), QStringLiteral("비밀번호가 정상적으로 변경되었습니다."));
        QCOMPARE(client.window().CurrentPanel(), LoginPanel::kLogin);
        QCOMPARE(client.LogIn(id, temporary),
                 QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다."));
        QCOMPARE(client.LogIn(id, new_password), kAccepted);
      }
    }

    // A new simulator on the same member database knows the member.
    SimulatorProcess sim(kSimulator, arguments);
    const ClientConfig config = ConfigFor(sim);
    QVERIFY(config.account_port > 0);
    {
      Client client(config);
      QVERIFY(client.Ready());
      QCOMPARE(client.LogIn(id, new_password), kAccepted);
    }

    // The password reset: details that do not match, then the right ones.
    Client client(config);
    QVERIFY(client.Ready());
    client.Type("EdtUserID", id);
    client.Click("BtnForgetPass");
    QCOMPARE(client.Find<QLineEdit>("EdtForgetID")->text(), id);
    client.Type("EdtForgetName", QStringLiteral("김영희"));
    client.Type("EdtForgetPhone", phone);
    client.Click("BtnForgetOK");
    QCOMPARE(client.NextMessage(),
             QStringLiteral("입력한 내용과 기존 등록 정보가 불일치하여 비밀번호 초기화를 할 수 없습니다."));
    QCOMPARE(client.window().CurrentPanel(), LoginPanel::kForgetPass);
    client.Type("EdtForgetName", QStringLiteral("김철수"));
    const qsizetype log_from = sim.Log().size();
    client.Click("BtnForgetOK");
    QCOMPARE(client.NextMessage(), QStringLiteral("비밀번호가 초기화되었습니다.(임시비밀번호 SMS 발송)"));
    QCOMPARE(client.window().CurrentPanel(), LoginPanel::kLogin);
    const QString reset = TemporaryPassword(sim, phone, log_from);
    QVERIFY2(reset.size() >= 5, qPrintable(sim.Log()));
    QCOMPARE(client.LogIn(id, new_password),
             QStringLiteral("비밀번호가 틀립니다. 확인후 다시 접속하시기 바랍니다."));
    QCOMPARE(client.LogIn(id, reset), kAccepted);
  }
};

}  // namespace pex

QTEST_MAIN(pex::MaintenanceEndToEndTest)
#include "maintenance_e2e_test.moc"
