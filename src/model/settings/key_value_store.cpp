/*
 * Implements case-blind value names and the in-memory store. The store is a map keyed by the first
 * spelling of each name and searched linearly with SameValueName. A flag makes every create and
 * write fail.
 */
#include "model/settings/key_value_store.h"

#include <algorithm>
#include <cctype>

namespace pex {

// The four-iterator std::equal returns false for different lengths. The unsigned char cast keeps
// std::tolower defined for bytes of 0x80 and above.
bool SameValueName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The map orders keys case-sensitively, so find() could miss "password" stored as "PassWord". A
// linear scan with the case-blind test is used instead.
std::map<std::string, std::string>::const_iterator MemoryStore::Find(std::string_view name) const {
  return std::find_if(values_.begin(), values_.end(),
                      [&](const auto& entry) { return SameValueName(entry.first, name); });
}

bool MemoryStore::CreateKey(std::string& error) {
  if (fail_writes_) {
    error = "the settings key cannot be created";
    return false;
  }
  exists_ = true;
  return true;
}

std::optional<std::string> MemoryStore::Read(std::string_view name) const {
  const auto it = Find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryStore::Write(std::string_view name, std::string_view value, std::string& error) {
  if (fail_writes_) {
    error = "the settings value cannot be written";
    return false;
  }
  // A successful write also creates the key, so KeyExists turns true without CreateKey.
  exists_ = true;
  const auto it = Find(name);
  // The first spelling is kept: writing "PASSWORD" after "PassWord" replaces the value of the
  // "PassWord" entry, and the map still holds one entry.
  const std::string key = it == values_.end() ? std::string(name) : it->first;
  values_[key] = std::string(value);
  return true;
}

}  // namespace pex
