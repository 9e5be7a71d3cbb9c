// The alarm through Qt Multimedia, on every platform but Windows.
#include <QSoundEffect>
#include <QUrl>

#include "gui/platform/alarm_player.h"

namespace pex {
namespace {

class QtAlarmPlayer : public SoundFileAlarmPlayer {
 public:
  using SoundFileAlarmPlayer::SoundFileAlarmPlayer;

 private:
  void PlayFile(const QString& path, bool path_changed, int volume) override {
    if (path_changed || !effect_) {
      effect_ = std::make_unique<QSoundEffect>();
      effect_->setSource(QUrl::fromLocalFile(path));
    }
    if (effect_->status() == QSoundEffect::Error) return;  // no audio device: silence
    effect_->setVolume(volume / 100.0f);
    effect_->play();
  }

  void StopFile() override {
    if (effect_) effect_->stop();
  }

  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

std::unique_ptr<AlarmPlayer> MakePlatformAlarmPlayer(const Clock& clock) {
  return std::make_unique<QtAlarmPlayer>(clock);
}

}  // namespace pex
