#pragma once

#include <string>
#include <vector>

#include "model/settings/key_value_store.h"

namespace pex {

// The store a program writes, which takes over the values of an earlier
// store where it has none yet. On Windows the client writes the per-user key
// (a normal user cannot write the machine-wide one), and an earlier
// installation's values under the machine-wide key are kept this way.
//
// While the own key does not exist, the earlier key is read as if it were
// the own one. The first write copies the earlier values named in
// `value_names` into the own key, then writes; from then on only the own key
// is used. The earlier key is never written.
class InheritedStore : public KeyValueStore {
 public:
  InheritedStore(KeyValueStore& own, const KeyValueStore& earlier,
                 std::vector<std::string> value_names);

  bool KeyExists() const override;
  bool CreateKey(std::string& error) override;
  std::optional<std::string> Read(std::string_view name) const override;
  bool Write(std::string_view name, std::string_view value, std::string& error) override;

 private:
  bool ReadsEarlier() const;
  bool TakeOverEarlierValues(std::string& error);

  KeyValueStore& own_;
  const KeyValueStore& earlier_;
  std::vector<std::string> value_names_;
};

}  // namespace pex
