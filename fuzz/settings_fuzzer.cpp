// The remembered preferences: a memory store filled with whatever values a
// settings file may hold, read with ReadSettings, written back and read
// again. Every value also goes through ParseSettingsInteger, compared with a
// plain reading of the rule it states.
//
// Input: one byte of flags (bit 0: the key exists before the reading, bit 1:
// writes fail), then lines "name=value".

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "model/settings/key_value_store.h"
#include "model/settings/preferences.h"

namespace pex::fuzz {
namespace {

// An optional sign and one or more digits, within the 32-bit range; anything
// else is 0.
int ExpectedInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  long long magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 1LL << 32) magnitude = 1LL << 32;  // already out of range; stop growing
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

void CheckInteger(const std::string& text) { FUZZ_CHECK(ParseSettingsInteger(text) == ExpectedInteger(text)); }

std::string Stored(const KeyValueStore& store, std::string_view name) {
  return store.Read(name).value_or(std::string());
}

// What ReadSettings must have given for what the store now holds.
void CheckRead(const KeyValueStore& store, const Preferences& prefs) {
  FUZZ_CHECK(prefs.user_id == Trim(Stored(store, "userid")));
  FUZZ_CHECK(prefs.password == Trim(Stored(store, "PASSWORD")));
  FUZZ_CHECK(prefs.server_no == ExpectedInteger(Stored(store, "serverNo")));
  FUZZ_CHECK(prefs.font_size == ExpectedInteger(Stored(store, "Fontsize")));
  FUZZ_CHECK(prefs.hts_win == ExpectedInteger(Stored(store, "htswin")));
}

}  // namespace
}  // namespace pex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pex;
  using namespace pex::fuzz;
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckInteger(std::string(text));

  MemoryStore store;
  std::string error;
  if (flags & 1) FUZZ_CHECK(store.CreateKey(error));
  while (!text.empty()) {
    const std::size_t end = text.find(kSettingsLineEnd);
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t eq = line.find(kSettingsNameEnd);
    if (eq == std::string_view::npos) continue;
    const std::string value(line.substr(eq + 1));
    CheckInteger(value);
    FUZZ_CHECK(store.Write(line.substr(0, eq), value, error));
    FUZZ_CHECK(store.Read(line.substr(0, eq)) == value);
  }
  const bool existed = store.KeyExists();
  const bool writes_fail = (flags & 2) != 0;
  store.FailWrites(writes_fail);

  Preferences prefs;
  const SettingsResult read = ReadSettings(store, prefs);
  // Only a missing key that cannot be created is a failure.
  FUZZ_CHECK(read.ok == (existed || !writes_fail));
  FUZZ_CHECK(read.ok || !read.error.empty());
  CheckRead(store, prefs);
  if (!existed && !writes_fail) {
    FUZZ_CHECK(Stored(store, "UserID") == "kivopex");  // the defaults of a new key
  }
  if (writes_fail) return 0;

  // Written back and read again, the preferences stay what they were.
  const SettingsResult written = WriteSettings(store, prefs);
  FUZZ_CHECK(written.ok);
  Preferences again;
  FUZZ_CHECK(ReadSettings(store, again).ok);
  FUZZ_CHECK(again.user_id == prefs.user_id);
  FUZZ_CHECK(again.password == prefs.password);
  FUZZ_CHECK(again.server_no == prefs.server_no);
  FUZZ_CHECK(again.font_size == prefs.font_size);
  FUZZ_CHECK(again.hts_win == prefs.hts_win);
  return 0;
}
