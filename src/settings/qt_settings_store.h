#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "settings/key_value_store.h"

namespace pex {

// The preferences in an INI file, group "KivoPex". Writes go through a
// temporary file that replaces the old one whole, and the file is readable by
// its owner only, since it may hold a password. A missing or unreadable file
// reads as empty values and is never overwritten while it cannot be read.
class QtSettingsStore : public KeyValueStore {
 public:
  explicit QtSettingsStore(const QString& path);
  ~QtSettingsStore() override;

  // <user config folder>/KivoSystem/KivoPex.ini
  static QString DefaultPath();

  bool KeyExists() const override;
  bool CreateKey(std::string& error) override;
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view value, std::string& error) override;

  const QString& path() const { return path_; }

 private:
  bool Readable() const;
  QString StoredName(std::string_view name) const;
  bool Commit(std::string& error);

  QString path_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace pex
