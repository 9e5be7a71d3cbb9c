#pragma once

#include <QSoundEffect>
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
};

// The sound file to play: "alarm.wav" of `current_dir` when it is there, else
// the one in `installed_dir`; empty when neither exists.
QString FindAlarmFile(const QString& current_dir, const QString& installed_dir);

// The folder where the installation puts the client's data, found from the
// folder of the running program (<prefix>/bin/../share/kivopex).
QString InstalledDataDir();

// Plays "alarm.wav" of the current directory, or else the installed one
// (FindAlarmFile), without waiting for it. A play
// asked for while the previous one still sounds is skipped (judged by the
// clip's length, since the sound device may never report the end). Without
// the file, the system beep stands in; without an audio device it is silent.
class QtAlarmPlayer : public AlarmPlayer {
 public:
  explicit QtAlarmPlayer(const Clock& clock) : clock_(clock) {}
  void PlayAlarm() override;

 private:
  void Load(const QString& path);

  const Clock& clock_;
  QString loaded_path_;
  std::unique_ptr<QSoundEffect> effect_;
  std::unique_ptr<ClipGate> gate_;
};

}  // namespace pex
