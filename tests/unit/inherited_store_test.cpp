/*
 * Tests InheritedStore over two in-memory stores: the per-user key and an earlier installation's
 * key. While the own key is missing, reads come from the earlier key without writing anything. The
 * first write copies every earlier value into the own key. After that only the own key is read. An
 * own key that exists is never topped up from the earlier one, and a failed write is reported
 * while reads keep working.
 */
#include "model/settings/inherited_store.h"

#include <gtest/gtest.h>

#include "model/settings/preferences.h"

namespace pex {
namespace {

// The per-user key ("own") and the key an earlier installation wrote.
class InheritedStoreTest : public ::testing::Test {
 protected:
  // An ASSERT failure here returns only from this helper, not from the calling test.
  void SetUpEarlierInstallation() {
    std::string error;
    for (const auto& [name, value] : std::map<std::string, std::string>{
             {"UserID", "trader01"}, {"PassWord", "secret"}, {"ServerNo", "1"},
             {"FontSize", "2"}, {"HtsWin", "3"}, {"AutoReconnect", "0"}}) {
      ASSERT_TRUE(earlier_.Write(name, value, error)) << error;
    }
  }

  // Declared before store_ because members are constructed in declaration order, and store_ is
  // built from these two.
  MemoryStore own_;
  MemoryStore earlier_;
  InheritedStore store_{own_, earlier_, PreferenceValueNames()};
};

TEST_F(InheritedStoreTest, AnEarlierInstallationsValuesAreReadWhileTheOwnKeyIsMissing) {
  SetUpEarlierInstallation();
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store_, prefs).ok);
  EXPECT_EQ(prefs.user_id, "trader01");
  EXPECT_EQ(prefs.password, "secret");
  EXPECT_EQ(prefs.server_no, 1);
  EXPECT_EQ(prefs.font_size, 2);
  EXPECT_EQ(prefs.hts_win, 3);
  EXPECT_FALSE(ReadReconnectPreference(store_));
  // Reading alone leaves the own key absent, unlike a read with no earlier key at all, which
  // writes defaults.
  EXPECT_FALSE(own_.KeyExists()) << "reading alone writes nothing, and no defaults";
}

TEST_F(InheritedStoreTest, TheFirstWriteTakesOverEveryEarlierValueAndLeavesTheEarlierKeyAlone) {
  SetUpEarlierInstallation();
  const auto earlier_before = earlier_.values();
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store_, prefs).ok);
  prefs.font_size = 1;
  ASSERT_TRUE(WriteSettings(store_, prefs).ok);

  const std::map<std::string, std::string> expected = {
      {"UserID", "trader01"}, {"PassWord", "secret"}, {"ServerNo", "1"},
      {"FontSize", "1"},      {"HtsWin", "3"},        {"AutoReconnect", "0"}};
  // Only FontSize changed. The other five values, including the password, came over from the
  // earlier key.
  EXPECT_EQ(own_.values(), expected) << "the saved password is kept, not lost";
  EXPECT_EQ(earlier_.values(), earlier_before);

  // From now on the own key holds: a change there shows, the earlier key does not.
  std::string error;
  // Changing the earlier key after the takeover has no effect on reads.
  ASSERT_TRUE(earlier_.Write("UserID", "someone_else", error));
  Preferences again;
  ASSERT_TRUE(ReadSettings(store_, again).ok);
  EXPECT_EQ(again.user_id, "trader01");
  EXPECT_EQ(again.font_size, 1);
}

TEST_F(InheritedStoreTest, WithoutAnEarlierKeyTheOwnKeyGetsTheDefaults) {
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store_, prefs).ok);
  EXPECT_EQ(prefs.user_id, "kivopex");
  // Here the read itself wrote the defaults into the own key.
  EXPECT_EQ(own_.values().at("UserID"), "kivopex");
  EXPECT_FALSE(earlier_.KeyExists());
}

TEST_F(InheritedStoreTest, AnExistingOwnKeyIsNeverMixedWithTheEarlierOne) {
  SetUpEarlierInstallation();
  std::string error;
  ASSERT_TRUE(own_.Write("UserID", "mine", error));
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store_, prefs).ok);
  EXPECT_EQ(prefs.user_id, "mine");
  // The own key holds only UserID, so the other fields get empty or zero values rather than the
  // earlier key's values.
  EXPECT_EQ(prefs.password, "") << "the earlier password belongs to the earlier key only";
  EXPECT_EQ(prefs.font_size, 0);
}

TEST_F(InheritedStoreTest, AnUnwritableOwnKeyReportsTheWriteAndStillReadsTheEarlierValues) {
  SetUpEarlierInstallation();
  own_.FailWrites(true);
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store_, prefs).ok);
  EXPECT_EQ(prefs.user_id, "trader01");
  const SettingsResult written = WriteSettings(store_, prefs);
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.error.empty());
  // The failed write left the earlier key unchanged.
  EXPECT_EQ(earlier_.values().at("UserID"), "trader01");
}

}  // namespace
}  // namespace pex
