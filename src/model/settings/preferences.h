#pragma once

#include <string>
#include <vector>

#include "model/settings/key_value_store.h"

namespace pex {

// The five things the client remembers between runs.
struct Preferences {
  std::string user_id;
  std::string password;
  int server_no = 0;
  int font_size = 0;
  int hts_win = 0;
};

struct SettingsResult {
  bool ok = true;
  std::string error;  // the platform's words when !ok
};

// Creates the key with its defaults when it is missing, then reads all five
// values. Missing values read as empty text; integers that are empty or not
// numbers read as 0. When the key cannot be created the result says so and
// the values are read as they are (empty).
SettingsResult ReadSettings(KeyValueStore& store, Preferences& prefs);

// Writes "UserID" (untrimmed), "ServerNo", "FontSize" and "HtsWin". The
// password is left as it is. Stops at the first value that cannot be written.
SettingsResult WriteSettings(KeyValueStore& store, const Preferences& prefs);

// Stores the password the member chose to keep, under "PassWord".
SettingsResult SavePassword(KeyValueStore& store, const std::string& password);

// "AutoReconnect": whether dropped connections are connected again. A missing
// value, or any text but "0", reads as on.
bool ReadReconnectPreference(const KeyValueStore& store);

// The names of every value the client keeps, as written.
std::vector<std::string> PreferenceValueNames();

// Decimal text to an integer: an optional sign and digits, nothing else, within
// the 32-bit range; anything else reads as 0.
int ParseSettingsInteger(const std::string& text);

}  // namespace pex
