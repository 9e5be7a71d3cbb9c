/*
 * Tests reading and writing Preferences through a settings store, here the in-memory MemoryStore.
 * On first run ReadSettings creates the key with defaults; on later runs it trims and parses
 * existing values and finds names without regard to case. WriteSettings writes every field but the
 * password, which only SavePassword writes. Failures give ok false with error text, and the fields
 * then read as empty.
 */
#include "model/settings/preferences.h"

#include <gtest/gtest.h>

namespace pex {
namespace {

// A password set before reading is cleared, since the new key has none, and the defaults written
// leave it out.
TEST(PreferencesTest, FirstRunCreatesTheKeyWithItsDefaults) {
  MemoryStore store;
  Preferences prefs;
  prefs.password = "stale";
  ASSERT_TRUE(ReadSettings(store, prefs).ok);
  EXPECT_TRUE(store.KeyExists());
  EXPECT_EQ(prefs.user_id, "kivopex");
  EXPECT_EQ(prefs.password, "");
  EXPECT_EQ(prefs.server_no, 0);
  EXPECT_EQ(prefs.font_size, 0);
  EXPECT_EQ(prefs.hts_win, 0);
  const std::map<std::string, std::string> expected = {
      {"UserID", "kivopex"}, {"ServerNo", "0"}, {"FontSize", "0"}, {"HtsWin", "0"}};
  EXPECT_EQ(store.values(), expected);  // no password is written
}

// ParseSettingsInteger accepts one optional sign followed only by digits that fit in an int.
// Anything else, including surrounding spaces and overflow, gives 0.
TEST(PreferencesTest, IntegerValues) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"0", 0},  {"2", 2},     {"-1", -1},     {"+3", 3},           {"7", 7},
      {"", 0},   {"abc", 0},   {"1x", 0},      {" 1", 0},           {"--1", 0},
      {"+-1", 0}, {"-", 0},    {"99999999999", 0}, {"2147483647", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSettingsInteger(c.text), c.value) << c.text;
}

// Names are written in mixed case to show that lookup ignores case. A value that fails to parse,
// or one that is missing, reads as 0, and an existing key gets no defaults added.
TEST(PreferencesTest, ExistingValuesAreTrimmedAndParsed) {
  MemoryStore store;
  std::string error;
  store.Write("userid", "  trader01 \t", error);
  store.Write("PassWord", " secret ", error);
  store.Write("ServerNo", "7", error);
  store.Write("FontSize", "large", error);
  // HtsWin missing.
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store, prefs).ok);
  EXPECT_EQ(prefs.user_id, "trader01");
  EXPECT_EQ(prefs.password, "secret");  // written as "PassWord", found as "Password"
  EXPECT_EQ(prefs.server_no, 7);
  EXPECT_EQ(prefs.font_size, 0);
  EXPECT_EQ(prefs.hts_win, 0);
  EXPECT_EQ(store.values().size(), 4u);  // an existing key gets no defaults
}

// WriteSettings writes the user ID as given, untrimmed, and ReadSettings trims it on the way back.
TEST(PreferencesTest, WriteSettingsLeavesThePasswordAlone) {
  MemoryStore store;
  Preferences prefs;
  ASSERT_TRUE(ReadSettings(store, prefs).ok);
  ASSERT_TRUE(SavePassword(store, "kept").ok);
  prefs.user_id = " spaced ";
  prefs.server_no = -1;
  prefs.font_size = 2;
  prefs.hts_win = 5;
  ASSERT_TRUE(WriteSettings(store, prefs).ok);
  EXPECT_EQ(store.Read("UserID"), " spaced ");  // written untrimmed
  EXPECT_EQ(store.Read("ServerNo"), "-1");
  EXPECT_EQ(store.Read("FontSize"), "2");
  EXPECT_EQ(store.Read("HtsWin"), "5");
  EXPECT_EQ(store.Read("password"), "kept");

  ASSERT_TRUE(SavePassword(store, "").ok);  // an empty password replaces the saved one
  Preferences again;
  ReadSettings(store, again);
  EXPECT_EQ(again.password, "");
  EXPECT_EQ(again.user_id, "spaced");
}

// With writes failing, reading reports an error and resets user_id to empty rather than keeping
// "old"; WriteSettings and SavePassword fail too.
TEST(PreferencesTest, FailuresAreReportedAndValuesReadAsEmpty) {
  MemoryStore store;
  store.FailWrites(true);
  Preferences prefs;
  prefs.user_id = "old";
  const SettingsResult read = ReadSettings(store, prefs);
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.error.empty());
  EXPECT_EQ(prefs.user_id, "");
  EXPECT_EQ(prefs.server_no, 0);

  const SettingsResult write = WriteSettings(store, prefs);
  EXPECT_FALSE(write.ok);
  EXPECT_FALSE(SavePassword(store, "x").ok);
}

}  // namespace
}  // namespace pex
