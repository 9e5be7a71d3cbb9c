/*
 * Reads and writes the six alert preferences as named text values of a key-value store. Reading
 * goes through one helper that turns a missing or blank value into its default and clamps any
 * other number into its range. Writing walks a fixed table in order and keeps the store's error
 * text from the first write that fails.
 */
#include "model/settings/alert_preferences.h"

#include <algorithm>

#include "core/text.h"

namespace pex {
namespace {

// Only a missing or blank value takes the fallback, and the fallback is not clamped. Text that is
// not a number parses as 0 and is then clamped, so "abc" for AlarmVolume reads 0, not 100.
int ReadNumber(const KeyValueStore& store, std::string_view name, int fallback, int low, int high) {
  const std::optional<std::string> value = store.Read(name);
  if (!value || Trim(*value).empty()) return fallback;
  return std::clamp(ParseSettingsInteger(Trim(*value)), low, high);
}

}  // namespace

AlertPreferences ReadAlertPreferences(const KeyValueStore& store) {
  AlertPreferences prefs;
  // Flags are clamped to -1..1 before the test, so "-5" reads as -1 and the flag is on, and "7"
  // reads as 1 and is on.
  prefs.muted = ReadNumber(store, "AlarmMuted", 0, -1, 1) != 0;
  prefs.alarm_file = Trim(store.Read("AlarmFile").value_or(std::string()));
  prefs.volume = ReadNumber(store, "AlarmVolume", AlertPreferences::kDefaultVolume, 0, 100);
  prefs.notifications = ReadNumber(store, "Notifications", 0, -1, 1) != 0;
  prefs.quiet_seconds = ReadNumber(store, "QuietSeconds", 0, 0, 3600);
  prefs.log_keep_days =
      ReadNumber(store, "LogKeepDays", AlertPreferences::kDefaultLogKeepDays, 1, 3650);
  return prefs;
}

SettingsResult WriteAlertPreferences(KeyValueStore& store, const AlertPreferences& prefs) {
  SettingsResult result;
  const std::pair<const char*, std::string> values[] = {
      {"AlarmMuted", prefs.muted ? "1" : "0"},
      {"AlarmFile", prefs.alarm_file},
      {"AlarmVolume", std::to_string(prefs.volume)},
      {"Notifications", prefs.notifications ? "1" : "0"},
      {"QuietSeconds", std::to_string(prefs.quiet_seconds)},
      {"LogKeepDays", std::to_string(prefs.log_keep_days)},
  };
  // Values before the failing one stay written, and those after it are not tried.
  for (const auto& [name, value] : values) {
    if (!store.Write(name, value, result.error)) {
      result.ok = false;
      break;
    }
  }
  return result;
}

}  // namespace pex
