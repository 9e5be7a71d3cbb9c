// Where the client finds its alarm sound: the current folder first, then the
// installed copy beside its program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>

#include "gui/platform/alarm_player.h"

namespace pex {
namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("RIFF");
}

class AlarmFileTest : public ::testing::Test {
 protected:
  QTemporaryDir current_;
  QTemporaryDir installed_;
};

TEST_F(AlarmFileTest, TheCurrentFolderComesFirst) {
  Touch(current_.filePath(QStringLiteral("alarm.wav")));
  Touch(installed_.filePath(QStringLiteral("alarm.wav")));
  EXPECT_EQ(FindAlarmFile(current_.path(), installed_.path()),
            current_.filePath(QStringLiteral("alarm.wav")));
}

TEST_F(AlarmFileTest, TheInstalledCopyStandsInWhenTheCurrentFolderHasNone) {
  Touch(installed_.filePath(QStringLiteral("alarm.wav")));
  EXPECT_EQ(FindAlarmFile(current_.path(), installed_.path()),
            installed_.filePath(QStringLiteral("alarm.wav")));
  // A folder of that name is not a sound.
  ASSERT_TRUE(QDir(current_.path()).mkdir(QStringLiteral("alarm.wav")));
  EXPECT_EQ(FindAlarmFile(current_.path(), installed_.path()),
            installed_.filePath(QStringLiteral("alarm.wav")));
}

TEST_F(AlarmFileTest, NothingWhenNeitherHasOne) {
  EXPECT_TRUE(FindAlarmFile(current_.path(), installed_.path()).isEmpty());
  EXPECT_TRUE(FindAlarmFile(current_.path(), QString()).isEmpty());
}

TEST_F(AlarmFileTest, TheInstalledFolderIsShareKivopexBesideTheProgramsFolder) {
  // <prefix>/bin/kivopex finds <prefix>/share/kivopex.
  const QDir program_dir(QCoreApplication::applicationDirPath());
  QDir prefix = program_dir;
  ASSERT_TRUE(prefix.cdUp());
  EXPECT_EQ(InstalledDataDir(), QDir::cleanPath(prefix.filePath(QStringLiteral("share/kivopex"))));
}

// A PCM WAV of `ms` milliseconds: 8 kHz, 8 bits, mono.
void WriteWav(const QString& path, int ms) {
  const quint32 data_size = static_cast<quint32>(8 * ms);
  QByteArray bytes("RIFF");
  auto u32 = [&bytes](quint32 v) { bytes.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
  auto u16 = [&bytes](quint16 v) { bytes.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
  u32(36 + data_size);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // samples a second
  u32(8000);  // bytes a second
  u16(1);     // block
  u16(8);     // bits
  bytes.append("data");
  u32(data_size);
  bytes.append(QByteArray(static_cast<qsizetype>(data_size), '\x80'));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Records what the platform would play.
class RecordingPlayer : public SoundFileAlarmPlayer {
 public:
  using SoundFileAlarmPlayer::SoundFileAlarmPlayer;
  QStringList played;
  int volume = -1;
  int stops = 0;

 private:
  void PlayFile(const QString& path, bool, int level) override {
    played << path;
    volume = level;
  }
  void StopFile() override { ++stops; }
};

TEST_F(AlarmFileTest, AChosenWavPlaysAtItsVolumeOncePerClipUnlessStopped) {
  const QString bell = current_.filePath(QStringLiteral("벨 소리.wav"));
  WriteWav(bell, 2000);
  ManualClock clock(46000.5);
  RecordingPlayer player(clock);
  player.ChooseSound(bell, 35);
  player.PlayAlarm();
  EXPECT_EQ(player.played, QStringList{bell});
  EXPECT_EQ(player.volume, 35);
  clock.AdvanceSeconds(0.8);
  player.PlayAlarm();  // the two-second clip still sounds
  EXPECT_EQ(player.played.size(), 1);
  player.StopAlarm();
  EXPECT_EQ(player.stops, 1);
  player.PlayAlarm();  // stopped: the next play starts at once
  EXPECT_EQ(player.played.size(), 2);
}

TEST_F(AlarmFileTest, AChosenFileThatIsGoneOrNoWavGivesTheSystemSound) {
  ManualClock clock(46000.5);
  const QString not_wav = current_.filePath(QStringLiteral("notes.wav"));
  {
    QFile file(not_wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are not samples");
  }
  const QString bell = current_.filePath(QStringLiteral("bell.wav"));
  WriteWav(bell, 100);
  struct Case {
    QString file;
    bool remove_after_choosing;
  };
  for (const Case& c : {Case{not_wav, false}, Case{current_.filePath(QStringLiteral("none.wav")), false},
                        Case{bell, true}}) {
    RecordingPlayer player(clock);
    player.ChooseSound(c.file, 100);
    if (c.remove_after_choosing) {
      player.PlayAlarm();  // plays while it is there
      ASSERT_EQ(player.played.size(), 1);
      ASSERT_TRUE(QFile::remove(c.file));
      clock.AdvanceSeconds(1);
      player.played.clear();
    }
    player.PlayAlarm();
    EXPECT_TRUE(player.played.isEmpty()) << c.file.toStdString();
  }
}

}  // namespace
}  // namespace pex

int main(int argc, char** argv) {
  // Listing the tests happens at build time, outside the test presets.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // for the program's folder and the system sound
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
