#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace pex::sim {

// One registered member as the store holds it. Text is UTF-8; the phone
// number is kept as its digits only.
struct Member {
  std::string user_id;
  std::string name;
  std::string phone;
  bool password_is_temporary = false;
  std::string registered_at;  // local time, "YYYY-MM-DD HH:MM:SS"
};

enum class LoginCheck { kOk, kUnknownId, kWrongPassword, kError };
enum class Registration { kOk, kIdTaken, kPhoneTaken, kError };
enum class PasswordChange { kOk, kUnknownId, kWrongPassword, kError };
enum class PasswordReset { kOk, kNoMatch, kError };

// The simulator's members in an SQLite database file, created with its table
// on first use. User IDs are matched without regard to ASCII case; passwords
// are kept as salted SHA-256 hashes, never in clear. Every change is committed
// before the call returns, so the file survives a killed simulator.
//
// The store takes text as given: callers trim IDs and names and reduce phone
// numbers to digits before calling. A failing database operation returns
// kError (and leaves a message in last_error()); it never throws.
class MemberStore {
 public:
  // Opens (creating if needed) the database at `path`. Returns null and sets
  // `error` when the file cannot be opened or is not a member database.
  static std::unique_ptr<MemberStore> Open(const std::string& path, std::string& error);
  ~MemberStore();
  MemberStore(const MemberStore&) = delete;
  MemberStore& operator=(const MemberStore&) = delete;

  // Adds the member unless the ID or the phone number is already registered
  // (the ID is checked first). Leaves the store unchanged otherwise.
  Registration Register(std::string_view user_id, std::string_view name, std::string_view phone,
                        std::string_view password, bool temporary);

  LoginCheck CheckLogin(std::string_view user_id, std::string_view password);

  // Sets `new_password` when `current_password` is the member's password.
  PasswordChange ChangePassword(std::string_view user_id, std::string_view current_password,
                                std::string_view new_password);

  // Sets the temporary `new_password` when the ID, the name and the phone
  // digits all match the registered ones.
  PasswordReset ResetPassword(std::string_view user_id, std::string_view name,
                              std::string_view phone, std::string_view new_password);

  std::optional<Member> Find(std::string_view user_id);
  // Every member, ordered by ID.
  std::vector<Member> List();

  const std::string& last_error() const { return last_error_; }

 private:
  explicit MemberStore(sqlite3* db) : db_(db) {}
  bool CreateSchema();
  Registration AddIfFree(std::string_view user_id, std::string_view name, std::string_view phone,
                         std::string_view password, bool temporary);
  bool SetPassword(std::string_view user_id, std::string_view password, bool temporary);
  // The stored salt and hash of a member; false when there is no such member.
  bool ReadPassword(std::string_view user_id, std::string& salt, std::string& hash);
  bool Fail(const char* what);

  sqlite3* db_;
  std::string last_error_;
};

// The digits of `text`, in order; every other byte is dropped.
std::string DigitsOf(std::string_view text);

}  // namespace pex::sim
