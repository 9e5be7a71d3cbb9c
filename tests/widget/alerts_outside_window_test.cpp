// Alerts that reach the trader away from the window: one desktop notification
// per batch (through a recording notifier), mute, the sound choices, the event
// log on disk and the preferences dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "gui/grid/aligned_grid.h"
#include "gui/main/alert_preferences_dialog.h"
#include "gui/main/tray_icon.h"
#include "gui/platform/fonts.h"
#include "model/journal/day_files.h"
#include "model/market/market_record_writer.h"
#include "support/logged_in_window.h"

namespace pex {

using testing::FakeServices;
using testing::LoggedInWindow;

namespace {

SignalRow Stock(const char* code, const char* name, int average, int partial = 0) {
  SignalRow row;
  row.code = ShortString::Of(code);
  row.name = Utf8ToCp949(name);
  row.price = 10000;
  row.average_price = average;
  row.entry_price = average;
  row.partial_exit_price = partial;
  return row;
}

QStringList MemoLines(QPlainTextEdit* memo) {
  return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList FileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TurnNotificationsOn(ClientConfig&, FakeServices& fakes) {
  std::string error;
  fakes.store.Write("Notifications", "1", error);
}

// Today's list before and after: three new holdings and one full exit.
void SendBatchOfFour(LoggedInWindow& rig) {
  rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 70000)}));
  rig.Send(WriteSignalRecord(
      kTagToday, std::vector{Stock("A032820", "우리기술", 3100), Stock("A454910", "두산로보틱스", 80000),
                             Stock("A005930", "삼성전자", 0, 72000), Stock("A000660", "SK하이닉스", 190000)}));
}

}  // namespace

class AlertsOutsideWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallKoreanFontSubstitutes(); }

  // The first part runs with the window active: a baseline record, then the same code with an
  // average of 70000, gives one log line and no desktop notification.
  void ABatchWhileTheWindowIsInactiveGivesOneNotificationThatOpensItsTab() {
    LoggedInWindow rig(TurnNotificationsOn);
    QVERIFY(rig.logged_in);
    // While the window is the active one, its flashing rows are seen: no notification.
    QApplication::setActiveWindow(rig.window);
    QTRY_VERIFY(rig.window->isActiveWindow());
    // The first record, with an average of 0, is the baseline; the second gives the code an
    // average of 70000, which logs exactly one event.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 0)}));
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A005930", "삼성전자", 70000)}));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 1);
    QVERIFY(rig.fakes.notifier.shown.isEmpty());

    // The broker's program comes to the front.
    QWidget broker;
    // A second top-level widget is shown and activated, so the rig's window stops counting as
    // active and later events go out as notifications.
    broker.show();
    QApplication::setActiveWindow(&broker);
    QTRY_VERIFY(!rig.window->isActiveWindow());
    // The baseline list repeats the code already held at 70000, so only the second list makes
    // events: three new codes and one full exit.
    SendBatchOfFour(rig);  // its first list changes nothing
    // Five lines: the one from the active part plus the four events of the batch.
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 5);
    // The four events of one batch give a single notification, not four. Its text counts 3 new
    // entries and 1 exit, names the first three codes and ends with an ellipsis.
    QCOMPARE(rig.fakes.notifier.shown.size(), 1);
    QCOMPARE(rig.fakes.notifier.shown[0].first, QStringLiteral("Kivo Pex"));
    QCOMPARE(rig.fakes.notifier.shown[0].second,
             QStringLiteral("신규진입 3 · 청산 1: 우리기술, 두산로보틱스, 삼성전자 …"));

    // A holdings batch: its notification opens the holdings tab.
    rig.Send(WriteSignalRecord(kTagHoldings, std::vector{Stock("A000270", "기아", 0)}));
    // A holdings batch gets its own notification, counted and named in the same way.
    rig.Send(WriteSignalRecord(kTagHoldings, std::vector{Stock("A000270", "기아", 95000)}));
    QTRY_COMPARE(rig.fakes.notifier.shown.size(), 2);
    QCOMPARE(rig.fakes.notifier.shown[1].second, QStringLiteral("추가진입 1: 기아"));
    // Another tab is selected first, so the click below can be seen to change the selection.
    rig.window->SelectTab(3);
    // The tray is checked before use because the signal is emitted through it.
    QVERIFY(rig.window->tray() != nullptr);
    emit rig.window->tray()->NotificationClicked();
    // Clicking the last notification selects index 1, the tab of the batch that raised it.
    QCOMPARE(rig.window->tab_bar()->currentIndex(), 1);
  }

  // Without the setup hook "Notifications" is never stored, so no notification is shown, yet the
  // alarm still plays at least once within 3 s.
  void NotificationsAreOffByDefaultAndTheAlarmStillSounds() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    SendBatchOfFour(rig);
    QTRY_VERIFY_WITH_TIMEOUT(rig.fakes.alarm.plays >= 1, 3000);
    QVERIFY(rig.fakes.notifier.shown.isEmpty());
  }

  void MuteStopsARunningAlarmAndIsRemembered() {
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    SendBatchOfFour(rig);
    QTRY_VERIFY_WITH_TIMEOUT(rig.fakes.alarm.plays >= 1, 3000);
    // TimerSound repeats the alarm. If it is still active after the first play, more plays are
    // queued.
    auto* sound = rig.window->findChild<QTimer*>(QStringLiteral("TimerSound"));
    QVERIFY(sound->isActive());  // three more plays to come

    // Muting stops the playing sound once and stops the repeat timer. The one-second wait then
    // confirms that no queued play fires.
    rig.window->mute_action()->trigger();
    QCOMPARE(rig.fakes.alarm.stops, 1);
    QVERIFY(!sound->isActive());
    const int plays = rig.fakes.alarm.plays;
    QTest::qWait(1000);
    QCOMPARE(rig.fakes.alarm.plays, plays);
    // The mute is stored as "AlarmMuted"; value_or("") makes a missing key fail the comparison
    // instead of throwing.
    QCOMPARE(rig.fakes.store.Read("AlarmMuted").value_or(""), std::string("1"));
    QVERIFY(rig.window->tray()->mute_action()->isChecked());

    // Muted: entries are still logged, without a sound.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A068270", "셀트리온", 180000)}));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 5);
    QTest::qWait(900);
    QCOMPARE(rig.fakes.alarm.plays, plays);

    // The tray's toggle is the same switch.
    rig.window->tray()->mute_action()->trigger();
    QVERIFY(!rig.window->mute_action()->isChecked());
    QCOMPARE(rig.fakes.store.Read("AlarmMuted").value_or(""), std::string("0"));
  }

  void TheChosenSoundAndQuietPeriodComeFromThePreferences() {
    // These values are stored before login, so the alarm fake already has the file and the volume
    // when the window comes up, before any play.
    LoggedInWindow rig([](ClientConfig&, FakeServices& fakes) {
      std::string error;
      fakes.store.Write("AlarmFile", "/sounds/벨.wav", error);
      fakes.store.Write("AlarmVolume", "40", error);
      fakes.store.Write("QuietSeconds", "60", error);
    });
    QVERIFY(rig.logged_in);
    QCOMPARE(rig.fakes.alarm.chosen_file, QStringLiteral("/sounds/벨.wav"));
    QCOMPARE(rig.fakes.alarm.volume, 40);

    SendBatchOfFour(rig);
    // The batch plays its four times, even with a 60 s quiet period set.
    QTRY_COMPARE_WITH_TIMEOUT(rig.fakes.alarm.plays, 4, 6000);
    // 우리기술 exits within the minute: logged, but no second alarm.
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A032820", "우리기술", 0, 3300)}));
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 5);
    QTest::qWait(1000);
    QCOMPARE(rig.fakes.alarm.plays, 4);
  }

  void TheLogFileHoldsExactlyTheLinesTheWindowLogged() {
    QTemporaryDir dir;
    // The folder is only a path under the temporary directory and does not exist yet, so the
    // window has to create it. Its name is not ASCII.
    const QString folder = dir.filePath(QStringLiteral("로그"));
    LoggedInWindow rig([&](ClientConfig& config, FakeServices&) {
      config.event_log_folder = folder.toStdString();
    });
    QVERIFY(rig.logged_in);
    SendBatchOfFour(rig);
    // A line logged directly, with no record behind it, must reach the file too; with the four
    // events it makes five.
    rig.window->LogConnectionLine("  [12:00:01]  a line of the client's own");
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 5);

    // The file name comes from the fake clock's time, so the expected path does not depend on the
    // real date.
    const QString log = QDir(folder).filePath(
        QString::fromStdString(DayLogFileName(rig.fakes.clock.Now())));
    QStringList window_lines = MemoLines(rig.window->event_log_view());
    std::reverse(window_lines.begin(), window_lines.end());  // the window shows the newest on top
    // The file must equal the window's lines exactly, oldest first, with nothing added or missing.
    QCOMPARE(FileLines(log), window_lines);

    // The CSV of the day has the four events, the names in UTF-8 after a byte order mark.
    QString error;
    const QString exported = dir.filePath(QStringLiteral("today.csv"));
    // On failure the export returns false and fills the error text, which QVERIFY2 prints.
    QVERIFY2(rig.window->ExportTodayCsv(exported, error), qPrintable(error));
    QFile raw(exported);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The raw bytes start with the UTF-8 byte order mark and then the header line.
    QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBFtime,event,code,name,price,rate\n"));
    const QStringList rows = FileLines(exported);
    // A header plus four rows in event order: row 1 is the first new code at 3100, and row 3 is
    // the full exit at 72000. The rate column is not checked.
    QCOMPARE(rows.size(), 5);
    QVERIFY2(rows[1].contains(QStringLiteral(",신규진입,A032820,우리기술,3100,")), qPrintable(rows[1]));
    QVERIFY2(rows[3].contains(QStringLiteral(",전체청산,A005930,삼성전자,72000,")), qPrintable(rows[3]));

    // The menu opens today's file and the folder.
    rig.window->tray()->open_log_action()->trigger();
    // The tray action asks the fake URL opener for today's log file, given as a local file URL.
    QCOMPARE(rig.fakes.urls.opened.last(), QUrl::fromLocalFile(log).toString());
  }

  void AnUnwritableLogFolderIsSaidOnceAndTheWindowGoesOn() {
    QTemporaryDir dir;
    // An ordinary file named "taken" is created, so "taken/logs" cannot be made as a folder
    // beneath it.
    QFile blocker(dir.filePath(QStringLiteral("taken")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoggedInWindow rig([&](ClientConfig& config, FakeServices&) {
      config.event_log_folder = dir.filePath(QStringLiteral("taken/logs")).toStdString();
    });
    QVERIFY(rig.logged_in);
    SendBatchOfFour(rig);
    rig.Send(WriteSignalRecord(kTagToday, std::vector{Stock("A068270", "셀트리온", 180000)}));
    // Six lines: four batch events, the new entry and a single error line about the folder. The
    // window goes on logging.
    QTRY_COMPARE(MemoLines(rig.window->event_log_view()).size(), 6);
    const QStringList lines = MemoLines(rig.window->event_log_view());
    QCOMPARE(lines.filter(QStringLiteral("로그 폴더를 만들 수 없습니다")).size(), 1);
    // Four lines contain "진입 :": three from the batch and the later entry. The exit line is not
    // among them.
    QCOMPARE(lines.filter(QStringLiteral("진입 :")).size(), 4);
  }

  void ThePreferencesDialogShowsAndReturnsTheChoices() {
    AlertPreferences prefs;
    prefs.muted = true;
    prefs.alarm_file = "/sounds/bell.wav";
    prefs.volume = 35;
    prefs.notifications = true;
    prefs.quiet_seconds = 90;
    prefs.log_keep_days = 30;
    // The third argument says a tray exists; with false (below) the notification choice is
    // disabled.
    AlertPreferencesDialog dialog(nullptr, prefs, true);
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("ChkMute"))->isChecked());
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("EdtAlarmFile"))->text(),
             QStringLiteral("/sounds/bell.wav"));
    // With no edits, preferences() returns exactly the values passed in.
    QCOMPARE(dialog.preferences(), prefs);
    dialog.findChild<QSlider*>(QStringLiteral("SldVolume"))->setValue(80);
    dialog.findChild<QSpinBox*>(QStringLiteral("SpnQuiet"))->setValue(0);
    // The default button clears the alarm file instead of choosing one.
    dialog.findChild<QPushButton*>(QStringLiteral("BtnAlarmDefault"))->click();
    AlertPreferences changed = prefs;
    changed.volume = 80;
    changed.quiet_seconds = 0;
    changed.alarm_file.clear();
    QCOMPARE(dialog.preferences(), changed);
    // At 0 the quiet spin box shows the text "끔" instead of a number.
    QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("SpnQuiet"))->text(), QStringLiteral("끔"));

    // Without a tray the notifications cannot be chosen, and the tooltip says why.
    AlertPreferencesDialog no_tray(nullptr, prefs, false);
    auto* notify = no_tray.findChild<QCheckBox*>(QStringLiteral("ChkNotify"));
    QVERIFY(!notify->isEnabled());
    // It stays unchecked even though prefs.notifications is true, so a missing tray overrides the
    // stored choice.
    QVERIFY(!notify->isChecked());
    QCOMPARE(notify->toolTip(), NoTrayToolTip());
  }

  void TheTrayIconSaysTheConnectionState() {
    for (TrayState state : {TrayState::kConnected, TrayState::kReconnecting, TrayState::kLoggedOut}) {
      // Each of the three states has a non-null icon.
      QVERIFY(!TrayIcon::IconFor(state).isNull());
    }
    LoggedInWindow rig;
    QVERIFY(rig.logged_in);
    QCOMPARE(rig.window->tray()->state(), TrayState::kConnected);
    QCOMPARE(rig.window->tray()->toolTip(), QStringLiteral("Kivo Pex · 연결됨"));
    // The tray follows the window's state, and its tooltip follows too.
    rig.window->ShowLoggedOut();
    QCOMPARE(rig.window->tray()->state(), TrayState::kLoggedOut);
    QCOMPARE(rig.window->tray()->toolTip(), QStringLiteral("Kivo Pex · 로그인 해제됨"));
  }
};

}  // namespace pex

// QTEST_MAIN creates the QApplication and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(pex::AlertsOutsideWindowTest)
#include "alerts_outside_window_test.moc"
