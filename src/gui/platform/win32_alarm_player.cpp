// The alarm through the Windows sound call. PlaySoundW takes the path as
// UTF-16, so a folder with a Korean name works; SND_ASYNC returns at once.
// A file Windows cannot play gives the system's default sound (no
// SND_NODEFAULT), and without a sound device the call fails quietly.
#include <windows.h>
#include <mmsystem.h>

#include <QDir>

#include "gui/platform/alarm_player.h"

namespace pex {
namespace {

class Win32AlarmPlayer : public SoundFileAlarmPlayer {
 public:
  using SoundFileAlarmPlayer::SoundFileAlarmPlayer;

 private:
  void PlayFile(const QString& path, bool, int volume) override {
    // The volume of this program's own sounds, the same on both channels.
    const DWORD level = static_cast<DWORD>(volume * 0xFFFF / 100);
    waveOutSetVolume(nullptr, level | (level << 16));
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    PlaySoundW(native.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
  }

  void StopFile() override { PlaySoundW(nullptr, nullptr, 0); }
};

}  // namespace

std::unique_ptr<AlarmPlayer> MakePlatformAlarmPlayer(const Clock& clock) {
  return std::make_unique<Win32AlarmPlayer>(clock);
}

}  // namespace pex
