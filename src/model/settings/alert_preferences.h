#pragma once

#include <string>

#include "model/settings/key_value_store.h"
#include "model/settings/preferences.h"

namespace pex {

// How the alerts reach the trader, kept with the other preferences. Every
// default leaves the alarm, the flashing and the log as they always were.
struct AlertPreferences {
  static constexpr int kDefaultVolume = 100;
  static constexpr int kDefaultLogKeepDays = 90;

  bool muted = false;          // "AlarmMuted": no alarm sound; rows still flash
  std::string alarm_file;      // "AlarmFile": a WAV of the member's; empty: alarm.wav
  int volume = kDefaultVolume;  // "AlarmVolume": 0 to 100
  bool notifications = false;  // "Notifications": desktop notifications of entries and exits
  int quiet_seconds = 0;       // "QuietSeconds": per-stock quiet period of the alerts; 0 off
  int log_keep_days = kDefaultLogKeepDays;  // "LogKeepDays": days of log files kept, at least 1

  friend bool operator==(const AlertPreferences&, const AlertPreferences&) = default;
};

// Missing values read as their defaults; numbers out of range are brought
// into it (volume 0 to 100, quiet period 0 to 3600 seconds, log days 1 to
// 3650); a flag is on for any number but 0.
AlertPreferences ReadAlertPreferences(const KeyValueStore& store);
SettingsResult WriteAlertPreferences(KeyValueStore& store, const AlertPreferences& prefs);

}  // namespace pex
