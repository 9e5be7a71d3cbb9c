/*
 * Tests QtSettingsStore, a settings store backed by an INI file at a given path, through the same
 * ReadSettings, WriteSettings and SavePassword calls used with the in-memory store. It checks that
 * values, non-ASCII text included, survive a new store on the same file, and that names match
 * without regard to case when reading and writing. It also checks that the file is owner-only, and
 * how empty, garbled or unreadable files are handled.
 */
#include "session/qt_settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/settings/preferences.h"

namespace pex {
namespace {

class QtSettingsStoreTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

// The sub folder does not exist yet, so the store must create it; the first store is destroyed at
// the end of the block before the file is reopened.
TEST_F(QtSettingsStoreTest, ValuesSurviveARestartAndNamesMatchWithoutCase) {
  const QString path = Path("sub/KivoPex.ini");
  {
    QtSettingsStore store(path);
    Preferences prefs;
    ASSERT_TRUE(ReadSettings(store, prefs).ok);
    EXPECT_EQ(prefs.user_id, "kivopex");
    ASSERT_TRUE(SavePassword(store, "비밀번호1").ok);
    prefs.user_id = "홍길동";
    prefs.font_size = 2;
    prefs.hts_win = 3;
    ASSERT_TRUE(WriteSettings(store, prefs).ok);
  }
  QtSettingsStore reopened(path);
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(reopened, prefs).ok);
  EXPECT_EQ(prefs.user_id, "홍길동");
  EXPECT_EQ(prefs.password, "비밀번호1");
  EXPECT_EQ(prefs.font_size, 2);
  EXPECT_EQ(prefs.hts_win, 3);
  EXPECT_EQ(reopened.Read("HTSWIN"), "3");

  // Writing under another spelling replaces the value instead of adding one.
  std::string error;
  ASSERT_TRUE(reopened.Write("password", "new", error));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // Counting "assWord=" matches either spelling, so a count of 1 shows the write replaced the
  // saved Password entry rather than adding a second.
  EXPECT_EQ(text.count("assWord="), 1) << text.constData();
}

// After a password is saved, the owner read and write bits must be set and no group or other bits.
TEST_F(QtSettingsStoreTest, FileIsReadableByItsOwnerOnly) {
  const QString path = Path("KivoPex.ini");
  QtSettingsStore store(path);
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store, prefs).ok);
  ASSERT_TRUE(SavePassword(store, "secret").ok);
  const QFile::Permissions permissions = QFile::permissions(path);
  EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
  EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                              QFile::WriteOther));
}

// The file has the key's section but bad values and a line that is not key=value; reading still
// succeeds, and the bad numbers become 0.
TEST_F(QtSettingsStoreTest, EmptyOrGarbledFilesReadAsEmptyValues) {
  const QString path = Path("KivoPex.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[KivoPex]\nServerNo=abc\nFontSize=\nnonsense line\n");
  }
  QtSettingsStore store(path);
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store, prefs).ok);
  EXPECT_EQ(prefs.server_no, 0);
  EXPECT_EQ(prefs.font_size, 0);
  EXPECT_EQ(prefs.user_id, "");  // the key exists, so no defaults are added
}

// A directory at the file's path makes reading fail; the write is refused too, and the directory
// is left in place.
TEST_F(QtSettingsStoreTest, AnUnreadableLocationIsReportedAndNotOverwritten) {
  const QString path = Path("KivoPex.ini");
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
  QtSettingsStore store(path);
  Preferences prefs;
  const SettingsResult result = ReadSettings(store, prefs);
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(prefs.user_id, "");
  EXPECT_FALSE(WriteSettings(store, prefs).ok);
  EXPECT_TRUE(QFileInfo(path).isDir());
}

}  // namespace
}  // namespace pex
