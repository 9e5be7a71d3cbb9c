#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pex {

// The place where the preferences live: one key holding named text values.
// Value names match without regard to case, so "PassWord" and "Password" are
// one value. Text is UTF-8.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool KeyExists() const = 0;
  // Creates the key if it is missing. False (with `error` set) when it cannot.
  virtual bool CreateKey(std::string& error) = 0;
  // The value, or nothing when it is missing or cannot be read.
  virtual std::optional<std::string> Read(std::string_view name) const = 0;
  // False (with `error` set) when the value cannot be written.
  virtual bool Write(std::string_view name, std::string_view value, std::string& error) = 0;
};

// A store in memory, for tests and for a run that must not touch the disk.
class MemoryStore : public KeyValueStore {
 public:
  bool KeyExists() const override { return exists_; }
  bool CreateKey(std::string& error) override;
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view value, std::string& error) override;

  // Makes every later write fail, as a read-only or full disk would.
  void FailWrites(bool fail) { fail_writes_ = fail; }
  // The values with the spelling of their names as first written.
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string>::const_iterator Find(std::string_view name) const;

  bool exists_ = false;
  bool fail_writes_ = false;
  std::map<std::string, std::string> values_;
};

// Case-blind equality of ASCII value names.
bool SameValueName(std::string_view a, std::string_view b);

}  // namespace pex
