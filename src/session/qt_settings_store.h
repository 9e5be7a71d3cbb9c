#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "model/settings/key_value_store.h"

namespace pex {

// The preferences in an INI file, group "KivoPex". Writes go through a
// temporary file that replaces the old one whole, and the file is readable by
// its owner only, since it may hold a password. A missing or unreadable file
// reads as empty values and is never overwritten while it cannot be read.
//
// On Windows a path that starts with "HKEY_" names a registry key instead:
// the values live in its subkey KivoPex, through QSettings' native format.
class QtSettingsStore : public KeyValueStore {
 public:
  explicit QtSettingsStore(const QString& path);
  ~QtSettingsStore() override;

  // Windows: HKEY_CURRENT_USER\Software\KivoSystem (values in its subkey
  // KivoPex). Elsewhere: <user config folder>/KivoSystem/KivoPex.ini
  static QString DefaultPath();
  // Windows: HKEY_LOCAL_MACHINE\SOFTWARE\KivoSystem, where earlier
  // installations kept the values. Elsewhere: empty.
  static QString EarlierInstallationPath();
  // True for a registry path on Windows; always false elsewhere.
  static bool IsRegistryPath(const QString& path);

  bool KeyExists() const override;
  bool CreateKey(std::string& error) override;
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view value, std::string& error) override;

  const QString& path() const { return path_; }

 private:
  bool Readable() const;
  // The file, or the registry key that holds the values, for messages.
  QString Location() const;
  QString StoredName(std::string_view name) const;
  bool Commit(std::string& error);

  QString path_;
  bool registry_ = false;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace pex
