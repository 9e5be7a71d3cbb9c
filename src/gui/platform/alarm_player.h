#pragma once

#include <QString>
#include <memory>

#include "core/date_time.h"
#include "model/alarm/wav_clip.h"

namespace pex {

// Plays the alarm sound. Behind an interface so that tests can count plays.
class AlarmPlayer {
 public:
  virtual ~AlarmPlayer() = default;
  virtual void PlayAlarm() = 0;
  // Silences a play that still sounds.
  virtual void StopAlarm() = 0;
  // The member's sound: a WAV file of their own (empty: the usual alarm.wav)
  // and a volume from 0 to 100.
  virtual void ChooseSound(const QString& file, int volume) = 0;
};

// The sound file to play: "alarm.wav" of `current_dir` when it is there, else
// the one in `installed_dir`; empty when neither exists.
QString FindAlarmFile(const QString& current_dir, const QString& installed_dir);

// The folder where the installation puts the client's data, found from the
// folder of the running program: <prefix>/bin/../share/kivopex on Linux, the
// program's own folder on Windows.
QString InstalledDataDir();

// Plays the chosen WAV file, or else "alarm.wav" of the current directory,
// or else the installed one (FindAlarmFile), without waiting for it. A play
// asked for while the previous one still sounds is skipped (judged by the
// clip's length, since the sound device may never report the end). Without
// the file, or when the chosen file is gone or is no WAV, the system's
// default sound stands in. How a file is played is the platform's part.
class SoundFileAlarmPlayer : public AlarmPlayer {
 public:
  explicit SoundFileAlarmPlayer(const Clock& clock) : clock_(clock) {}
  void PlayAlarm() final;
  void StopAlarm() final;
  void ChooseSound(const QString& file, int volume) final;

 protected:
  // Starts `path` at `volume` (0 to 100) and returns at once; called only
  // while no earlier play of the clip still sounds. `path_changed` says that
  // the file is not the one of the previous call.
  virtual void PlayFile(const QString& path, bool path_changed, int volume) = 0;
  virtual void StopFile() = 0;

 private:
  const Clock& clock_;
  QString chosen_file_;
  int volume_ = 100;
  QString loaded_path_;
  std::unique_ptr<ClipGate> gate_;
};

// Creates the player of this platform: QSoundEffect, or PlaySoundW on Windows.
std::unique_ptr<AlarmPlayer> MakePlatformAlarmPlayer(const Clock& clock);

}  // namespace pex
