/*
 * Makes two stores act as one: while the own key is absent, every read goes to the earlier store.
 * The first CreateKey or Write creates the own key and copies the listed values into it. From then
 * on, reads and writes use only the own store.
 */
#include "model/settings/inherited_store.h"

#include <utility>

namespace pex {

InheritedStore::InheritedStore(KeyValueStore& own, const KeyValueStore& earlier,
                               std::vector<std::string> value_names)
    : own_(own), earlier_(earlier), value_names_(std::move(value_names)) {}

// Once the own key exists, this stays false, so the earlier store is no longer read.
bool InheritedStore::ReadsEarlier() const { return !own_.KeyExists() && earlier_.KeyExists(); }

bool InheritedStore::KeyExists() const { return own_.KeyExists() || earlier_.KeyExists(); }

bool InheritedStore::CreateKey(std::string& error) {
  if (ReadsEarlier()) return TakeOverEarlierValues(error);
  return own_.CreateKey(error);
}

std::optional<std::string> InheritedStore::Read(std::string_view name) const {
  return ReadsEarlier() ? earlier_.Read(name) : own_.Read(name);
}

bool InheritedStore::Write(std::string_view name, std::string_view value, std::string& error) {
  // The copy runs before the requested value is written, so the new value overwrites any copied
  // value of the same name.
  if (ReadsEarlier() && !TakeOverEarlierValues(error)) return false;
  return own_.Write(name, value, error);
}

bool InheritedStore::TakeOverEarlierValues(std::string& error) {
  if (!own_.CreateKey(error)) return false;
  for (const std::string& name : value_names_) {
    const std::optional<std::string> value = earlier_.Read(name);
    // A value missing from the earlier store is skipped rather than written empty. Copied values
    // are written under the spelling in `value_names_`.
    if (value && !own_.Write(name, *value, error)) return false;
  }
  return true;
}

}  // namespace pex
