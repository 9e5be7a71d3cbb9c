// Where the client finds its alarm sound: the current folder first, then the
// installed copy beside its program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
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

}  // namespace
}  // namespace pex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // for the program's folder
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
