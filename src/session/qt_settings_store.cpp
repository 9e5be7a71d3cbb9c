/*
 * Stores preferences through QSettings, in an INI file or, on Windows, in the registry, chosen
 * once from the path at construction. Each value sits under group kGroup. Every read and write
 * first looks up the spelling an existing entry already uses. A write makes sure the key or file
 * can take values, sets the value, then syncs and checks the status. For an INI file it also
 * resets owner-only permissions.
 */
#include "session/qt_settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pex {
namespace {

// Prefix of every stored key, as "KivoPex/<name>".
const QString kGroup = QStringLiteral("KivoPex");
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

#ifdef Q_OS_WIN
// A compile-time constant, so outside Windows every path is treated as an INI file.
constexpr bool kHasRegistry = true;
#else
constexpr bool kHasRegistry = false;
#endif

}  // namespace

bool QtSettingsStore::IsRegistryPath(const QString& path) {
  // The prefix check ignores case, so "hkey_current_user\..." also counts as a registry path.
  return kHasRegistry && path.startsWith(QStringLiteral("HKEY_"), Qt::CaseInsensitive);
}

// registry_ is declared before settings_, so it is already set when settings_ picks its format
// from it.
QtSettingsStore::QtSettingsStore(const QString& path)
    : path_(path),
      registry_(IsRegistryPath(path)),
      settings_(std::make_unique<QSettings>(
          path, registry_ ? QSettings::NativeFormat : QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::DefaultPath() {
  if (kHasRegistry) return QStringLiteral("HKEY_CURRENT_USER\\Software\\KivoSystem");
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/KivoSystem/KivoPex.ini");
}

QString QtSettingsStore::EarlierInstallationPath() {
  // Empty outside Windows; there is no earlier location to read from.
  return kHasRegistry ? QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\KivoSystem") : QString();
}

// Any status but NoError, an access or a format error, makes the store unreadable.
bool QtSettingsStore::Readable() const { return settings_->status() == QSettings::NoError; }

QString QtSettingsStore::Location() const {
  // For the registry this is the subkey, e.g. "HKEY_CURRENT_USER\Software\KivoSystem\KivoPex"; for
  // INI, the file path as given.
  return registry_ ? path_ + QLatin1Char('\\') + kGroup : path_;
}

bool QtSettingsStore::KeyExists() const {
  // Registry key names are case-blind; INI group names are not.
  return Readable() && settings_->childGroups().contains(
                           kGroup, registry_ ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

bool QtSettingsStore::CreateKey(std::string& error) {
  if (KeyExists()) return true;
  // An INI group, like a registry key, exists once it holds a value; the
  // defaults written next create it. Here we only make sure that the file can
  // be written at all. Whether the registry key can be written shows at the
  // first write.
  if (!Readable()) {
    error = QStringLiteral("설정 파일을 읽을 수 없습니다: %1").arg(Location()).toStdString();
    return false;
  }
  // Nothing is written for the registry here; the first Write shows whether the key is writable.
  if (registry_) return true;
  const QFileInfo info(path_);
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(info.absolutePath())) {
    error = QStringLiteral("설정 폴더를 만들 수 없습니다: %1").arg(info.absolutePath()).toStdString();
    return false;
  }
  // Only a missing file is created, empty and owner-only; an existing file gets its permissions at
  // Commit.
  if (!info.exists()) {
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
      error = QStringLiteral("설정 파일을 만들 수 없습니다: %1").arg(path_).toStdString();
      return false;
    }
    file.setPermissions(kOwnerOnly);
  }
  return true;
}

// Returns the existing key whose name SameValueName matches, or the name as given, so a write
// replaces the entry instead of adding a second spelling.
QString QtSettingsStore::StoredName(std::string_view name) const {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // The group is entered and left again at once, so later full-path keys are not nested under it.
  settings_->beginGroup(kGroup);
  const QStringList keys = settings_->childKeys();
  settings_->endGroup();
  for (const QString& key : keys) {
    if (SameValueName(key.toStdString(), wanted.toStdString())) return key;
  }
  return wanted;
}

std::optional<std::string> QtSettingsStore::Read(std::string_view name) const {
  if (!Readable()) return std::nullopt;
  const QString key = kGroup + QLatin1Char('/') + StoredName(name);
  // contains() tells a missing value (nullopt) from a stored empty one.
  if (!settings_->contains(key)) return std::nullopt;
  return settings_->value(key).toString().toStdString();
}

bool QtSettingsStore::Write(std::string_view name, std::string_view value, std::string& error) {
  // If the key or file cannot be prepared, nothing is set and error holds the reason.
  if (!CreateKey(error)) return false;
  settings_->setValue(kGroup + QLatin1Char('/') + StoredName(name),
                      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  return Commit(error);
}

bool QtSettingsStore::Commit(std::string& error) {
  // sync() writes the pending value to storage; only the status afterwards shows whether that
  // worked.
  settings_->sync();
  if (settings_->status() != QSettings::NoError) {
    error = QStringLiteral("설정을 저장할 수 없습니다: %1").arg(Location()).toStdString();
    return false;
  }
  // Applied after every successful sync, since the written file may be a new one.
  if (!registry_) QFile::setPermissions(path_, kOwnerOnly);
  return true;
}

}  // namespace pex
