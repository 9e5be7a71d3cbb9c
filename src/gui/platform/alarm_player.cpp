#include "gui/platform/alarm_player.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace pex {
namespace {

const QString kAlarmFile = QStringLiteral("alarm.wav");
constexpr int kUnknownClipMs = 1000;

// The clip's length; nothing when the file cannot be read or is no WAV.
std::optional<int> ClipLengthMs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return WavDurationMs(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
}

}  // namespace

QString FindAlarmFile(const QString& current_dir, const QString& installed_dir) {
  for (const QString& dir : {current_dir, installed_dir}) {
    if (dir.isEmpty()) continue;
    const QString path = QDir(dir).absoluteFilePath(kAlarmFile);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

QString InstalledDataDir() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         QStringLiteral(KIVOPEX_DATA_FROM_BIN));
}

void SoundFileAlarmPlayer::ChooseSound(const QString& file, int volume) {
  chosen_file_ = file;
  volume_ = std::clamp(volume, 0, 100);
}

void SoundFileAlarmPlayer::PlayAlarm() {
  const QString path = chosen_file_.isEmpty()
                           ? FindAlarmFile(QDir::currentPath(), InstalledDataDir())
                           : chosen_file_;
  const bool changed = path != loaded_path_;
  if (changed) {
    loaded_path_ = path;
    gate_.reset();
    // The usual alarm.wav plays whatever its header says, as it always did;
    // a file the member chose must be a readable WAV.
    const std::optional<int> length = path.isEmpty() ? std::nullopt : ClipLengthMs(path);
    if (length || (!path.isEmpty() && chosen_file_.isEmpty())) {
      gate_ = std::make_unique<ClipGate>(length.value_or(kUnknownClipMs));
    }
  }
  if (!gate_ || (!chosen_file_.isEmpty() && !QFileInfo(path).isFile())) {
    QApplication::beep();  // no file, or the chosen one is gone or is no WAV
    return;
  }
  if (!gate_->TryStart(clock_.Now())) return;
  PlayFile(path, changed, volume_);
}

void SoundFileAlarmPlayer::StopAlarm() {
  StopFile();
  if (gate_) gate_->Reset();
}

}  // namespace pex
