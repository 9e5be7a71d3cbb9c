/*
 * Reads and writes the client's main preferences in a key-value store. ReadSettings seeds a
 * missing key with four defaults, then reads five values. Writes go through WriteAll, which stops
 * at the first value that fails. Integer text is parsed strictly by ParseSettingsInteger, which
 * the alert preferences also use.
 */
#include "model/settings/preferences.h"

#include <charconv>

#include "core/text.h"

namespace pex {
namespace {

// A missing value and an unreadable one both become empty text.
std::string ReadText(const KeyValueStore& store, std::string_view name) {
  return store.Read(name).value_or(std::string());
}

SettingsResult WriteAll(KeyValueStore& store,
                        std::initializer_list<std::pair<const char*, std::string>> values) {
  SettingsResult result;
  for (const auto& [name, value] : values) {
    if (!store.Write(name, value, result.error)) {
      result.ok = false;
      return result;
    }
  }
  return result;
}

}  // namespace

// std::from_chars accepts a leading '-' but not '+', so one '+' is stripped by hand first.
// Examples: "+42" gives 42, "-7" gives -7, "+" gives 0, "4x" gives 0, and "99999999999" gives 0
// because it is out of range.
int ParseSettingsInteger(const std::string& text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Rejects a second sign after the stripped '+', such as "+-5" or "++5", which would otherwise
  // parse.
  if (text.starts_with('+') && (digits.starts_with('-') || digits.starts_with('+'))) return 0;
  if (digits.empty()) return 0;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed and in range; anything else reads as 0.
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return value;
}

SettingsResult ReadSettings(KeyValueStore& store, Preferences& prefs) {
  SettingsResult result;
  if (!store.KeyExists()) {
    // A failed create leaves its message in result.error. A successful create is followed by the
    // default writes, whose result replaces the whole result.
    if (store.CreateKey(result.error)) {
      result = WriteAll(store, {{"UserID", "kivopex"},
                                {"ServerNo", "0"},
                                {"FontSize", "0"},
                                {"HtsWin", "0"}});
    } else {
      result.ok = false;
    }
  }
  // The values are read even when the key could not be created; a missing value then reads empty
  // or 0.
  prefs.user_id = Trim(ReadText(store, "UserID"));
  // This reads "Password" while SavePassword writes "PassWord"; the names match case-blind, so
  // both refer to one value.
  prefs.password = Trim(ReadText(store, "Password"));
  prefs.server_no = ParseSettingsInteger(ReadText(store, "ServerNo"));
  prefs.font_size = ParseSettingsInteger(ReadText(store, "FontSize"));
  prefs.hts_win = ParseSettingsInteger(ReadText(store, "HtsWin"));
  return result;
}

SettingsResult WriteSettings(KeyValueStore& store, const Preferences& prefs) {
  return WriteAll(store, {{"UserID", prefs.user_id},
                          {"ServerNo", std::to_string(prefs.server_no)},
                          {"FontSize", std::to_string(prefs.font_size)},
                          {"HtsWin", std::to_string(prefs.hts_win)}});
}

SettingsResult SavePassword(KeyValueStore& store, const std::string& password) {
  return WriteAll(store, {{"PassWord", password}});
}

std::vector<std::string> PreferenceValueNames() {
  return {"UserID",        "PassWord",     "ServerNo",      "FontSize",
          "HtsWin",        "AutoReconnect", "AlarmMuted",    "AlarmFile",
          "AlarmVolume",   "Notifications", "QuietSeconds",  "LogKeepDays"};
}

bool ReadReconnectPreference(const KeyValueStore& store) {
  const std::optional<std::string> value = store.Read("AutoReconnect");
  return !value || Trim(*value) != "0";
}

}  // namespace pex
