#include "gui/platform/alarm_player.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pex {
namespace {

const QString kAlarmFile = QStringLiteral("alarm.wav");
constexpr int kUnknownClipMs = 1000;

int ClipLengthMs(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kUnknownClipMs;
  const QByteArray bytes = file.readAll();
  return WavDurationMs(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())))
      .value_or(kUnknownClipMs);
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

void SoundFileAlarmPlayer::PlayAlarm() {
  const QString path = FindAlarmFile(QDir::currentPath(), InstalledDataDir());
  if (path.isEmpty()) {
    QApplication::beep();
    return;
  }
  const bool changed = path != loaded_path_;
  if (changed) {
    gate_ = std::make_unique<ClipGate>(ClipLengthMs(path));
    loaded_path_ = path;
  }
  if (!gate_->TryStart(clock_.Now())) return;
  PlayFile(path, changed);
}

}  // namespace pex
