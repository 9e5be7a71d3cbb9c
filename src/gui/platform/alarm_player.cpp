#include "gui/platform/alarm_player.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace pex {
namespace {

const QString kAlarmFile = QStringLiteral("alarm.wav");
constexpr int kUnknownClipMs = 1000;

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

void QtAlarmPlayer::Load(const QString& path) {
  QFile file(path);
  std::optional<int> duration;
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    duration = WavDurationMs(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size())));
  }
  gate_ = std::make_unique<ClipGate>(duration.value_or(kUnknownClipMs));
  effect_ = std::make_unique<QSoundEffect>();
  effect_->setSource(QUrl::fromLocalFile(path));
  loaded_path_ = path;
}

void QtAlarmPlayer::PlayAlarm() {
  const QString path = FindAlarmFile(QDir::currentPath(), InstalledDataDir());
  if (path.isEmpty()) {
    QApplication::beep();
    return;
  }
  if (path != loaded_path_) Load(path);
  if (!gate_->TryStart(clock_.Now())) return;
  if (effect_->status() == QSoundEffect::Error) return;  // no audio device: silence
  effect_->play();
}

}  // namespace pex
