/*
 * Keeps the simulator's members in one SQLite table and answers registration, login, password
 * change and reset from it. Open opens the file and runs CreateSchema before the store is handed
 * out. Every other method builds a short-lived Statement, binds text parameters, steps it and lets
 * the destructor finalize it. Passwords pass through NewSalt and HashPassword, so only a
 * per-member random salt and a hex SHA-256 digest reach the file. Failures go through Fail, which
 * stores SQLite's message in last_error_; CheckLogin and ResetPassword read an empty last_error_
 * as "no such member" rather than as a database fault.
 */
#include "sim/account/member_store.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace pex::sim {
namespace {

constexpr int kSchemaVersion = 1;

// IF NOT EXISTS lets this run on every open: a new file (user_version 0) gets the table, and an
// existing one is left alone. COLLATE NOCASE on user_id makes both the primary key and the "WHERE
// user_id = ?" lookups ignore ASCII case, so "Demo" finds "demo". UNIQUE on phone backs the phone
// check in AddIfFree.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS members (
  user_id               TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  name                  TEXT NOT NULL,
  phone                 TEXT NOT NULL UNIQUE,
  password_salt         TEXT NOT NULL,
  password_hash         TEXT NOT NULL,
  password_is_temporary INTEGER NOT NULL DEFAULT 0,
  registered_at         TEXT NOT NULL DEFAULT (datetime('now', 'localtime')),
  password_changed_at   TEXT NOT NULL DEFAULT (datetime('now', 'localtime'))
);
PRAGMA user_version = 1;
)sql";

// A prepared statement that finalizes itself.
class Statement {
 public:
  // When prepare fails, stmt_ stays null and ok() is false; callers check ok() before binding.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  // sqlite3_finalize accepts a null statement, so destroying a statement whose prepare failed does
  // no harm.
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalize the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  // Binds text parameters 1, 2, ... in order.
  template <typename... Texts>
  bool Bind(const Texts&... texts) {
    int index = 0;
    // The fold over && runs left to right, so parameters get indexes 1, 2, 3 in argument order and
    // binding stops at the first failure. Bind(a, b) binds a to ?1 and b to ?2.
    return (BindOne(++index, std::string_view(texts)) && ...);
  }
  bool BindInt(int index, int value) { return sqlite3_bind_int(stmt_, index, value) == SQLITE_OK; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length comes from sqlite3_column_bytes, read after sqlite3_column_text so that it
    // matches the returned text. A NULL column gives an empty string.
    return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
  }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }

 private:
  bool BindOne(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the string_view may point at a temporary
    // such as the hash built in AddIfFree.
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
  }

  sqlite3_stmt* stmt_ = nullptr;
};

// 16 random bytes from the system generator, filled as four 32-bit words and returned as 32 hex
// characters.
std::string NewSalt() {
  QByteArray salt(16, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                        salt.size() / sizeof(quint32));
  return salt.toHex().toStdString();
}

// SHA-256 over the salt's hex text followed by the password bytes, returned as 64 hex characters.
// The same salt and password always give the same hash, which is how CheckLogin compares them.
std::string HashPassword(std::string_view salt, std::string_view password) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArrayView(salt.data(), static_cast<qsizetype>(salt.size())));
  hash.addData(QByteArrayView(password.data(), static_cast<qsizetype>(password.size())));
  return hash.result().toHex().toStdString();
}

Member ReadMember(const Statement& s) {
  // The column order must match the SELECT lists in Find and List: user_id, name, phone,
  // password_is_temporary, registered_at.
  return Member{s.Text(0), s.Text(1), s.Text(2), s.Int(3) != 0, s.Text(4)};
}

}  // namespace

// Example: "+82 10-1234" gives "82101234"; text with no digits gives an empty string.
std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::unique_ptr<MemberStore> MemberStore::Open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_open_v2 may hand back a handle even when it fails. Its message is then the more
    // specific one, and sqlite3_close releases it (a null handle is accepted).
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  // Another simulator may use the same file for a moment; wait for its lock.
  sqlite3_busy_timeout(db, 2000);
  // From here the store owns db. Returning null below destroys the store, whose destructor closes
  // the handle.
  std::unique_ptr<MemberStore> store(new MemberStore(db));
  if (!store->CreateSchema()) {
    error = "cannot use " + path + " as a member database: " + store->last_error();
    return nullptr;
  }
  return store;
}

MemberStore::~MemberStore() { sqlite3_close(db_); }

bool MemberStore::Fail(const char* what) {
  last_error_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  return false;
}

bool MemberStore::CreateSchema() {
  Statement version(db_, "PRAGMA user_version");
  // A new file reports version 0, which passes the check below.
  if (!version.ok() || version.Step() != SQLITE_ROW) return Fail("reading the schema version");
  const int found = version.Int(0);
  if (found > kSchemaVersion) {
    last_error_ = "the file was written by a newer simulator (schema " + std::to_string(found) + ")";
    return false;
  }
  if (sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Fail("creating the members table");
  }
  return true;
}

Registration MemberStore::Register(std::string_view user_id, std::string_view name,
                                   std::string_view phone, std::string_view password,
                                   bool temporary) {
  // One transaction, so that two simulators on one file cannot both pass the checks.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("starting a registration");
    return Registration::kError;
  }
  // The statements are finished inside AddIfFree, before COMMIT or ROLLBACK.
  const Registration outcome = AddIfFree(user_id, name, phone, password, temporary);
  // Only kOk commits. kIdTaken, kPhoneTaken and kError roll back, so a refused or half-done
  // registration leaves no row.
  const char* end = outcome == Registration::kOk ? "COMMIT" : "ROLLBACK";
  // When the outcome is already kError, a failing ROLLBACK does not overwrite the message that
  // AddIfFree left in last_error_.
  if (sqlite3_exec(db_, end, nullptr, nullptr, nullptr) != SQLITE_OK &&
      outcome != Registration::kError) {
    Fail("finishing a registration");
    return Registration::kError;
  }
  return outcome;
}

Registration MemberStore::AddIfFree(std::string_view user_id, std::string_view name,
                                    std::string_view phone, std::string_view password,
                                    bool temporary) {
  {
    Statement s(db_, "SELECT 1 FROM members WHERE user_id = ?1");
    // The comma expression records the message through Fail and then returns kError.
    if (!s.ok() || !s.Bind(user_id)) return (Fail("checking the ID"), Registration::kError);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) return Registration::kIdTaken;
    if (rc != SQLITE_DONE) return (Fail("checking the ID"), Registration::kError);
  }
  {
    Statement s(db_, "SELECT 1 FROM members WHERE phone = ?1");
    if (!s.ok() || !s.Bind(phone)) return (Fail("checking the phone"), Registration::kError);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) return Registration::kPhoneTaken;
    if (rc != SQLITE_DONE) return (Fail("checking the phone"), Registration::kError);
  }
  // Each registration gets its own salt, so two members with the same password store different
  // hashes.
  const std::string salt = NewSalt();
  Statement s(db_,
              "INSERT INTO members (user_id, name, phone, password_salt, password_hash, "
              "password_is_temporary) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  // Bind fills ?1 to ?5 and BindInt fills ?6. A constraint failure shows up as a Step result other
  // than SQLITE_DONE.
  if (!s.ok() || !s.Bind(user_id, name, phone, salt, HashPassword(salt, password)) ||
      !s.BindInt(6, temporary ? 1 : 0) || s.Step() != SQLITE_DONE) {
    Fail("adding the member");
    return Registration::kError;
  }
  return Registration::kOk;
}

bool MemberStore::ReadPassword(std::string_view user_id, std::string& salt, std::string& hash) {
  Statement s(db_, "SELECT password_salt, password_hash FROM members WHERE user_id = ?1");
  if (!s.ok() || !s.Bind(user_id)) return Fail("reading a password");
  const int rc = s.Step();
  if (rc == SQLITE_ROW) {
    salt = s.Text(0);
    hash = s.Text(1);
    return true;
  }
  if (rc != SQLITE_DONE) return Fail("reading a password");
  // Clearing last_error_ on a missing row is what lets CheckLogin tell kUnknownId (empty) from
  // kError.
  last_error_.clear();
  return false;
}

bool MemberStore::SetPassword(std::string_view user_id, std::string_view password, bool temporary) {
  // A fresh salt on every change. An ID with no row updates nothing and still returns true; both
  // callers confirm the member exists first.
  const std::string salt = NewSalt();
  Statement s(db_,
              "UPDATE members SET password_salt = ?2, password_hash = ?3, "
              "password_is_temporary = ?4, password_changed_at = datetime('now', 'localtime') "
              "WHERE user_id = ?1");
  if (!s.ok() || !s.Bind(user_id, salt, HashPassword(salt, password)) ||
      !s.BindInt(4, temporary ? 1 : 0) || s.Step() != SQLITE_DONE) {
    return Fail("setting a password");
  }
  return true;
}

LoginCheck MemberStore::CheckLogin(std::string_view user_id, std::string_view password) {
  std::string salt, hash;
  if (!ReadPassword(user_id, salt, hash)) {
    return last_error_.empty() ? LoginCheck::kUnknownId : LoginCheck::kError;
  }
  // Hashes the offered password with the stored salt and compares the hex strings.
  return HashPassword(salt, password) == hash ? LoginCheck::kOk : LoginCheck::kWrongPassword;
}

PasswordChange MemberStore::ChangePassword(std::string_view user_id,
                                           std::string_view current_password,
                                           std::string_view new_password) {
  // Each LoginCheck maps onto the matching PasswordChange. Only kOk goes on to store the new
  // password, marked not temporary.
  switch (CheckLogin(user_id, current_password)) {
    case LoginCheck::kOk:
      break;
    case LoginCheck::kUnknownId:
      return PasswordChange::kUnknownId;
    case LoginCheck::kWrongPassword:
      return PasswordChange::kWrongPassword;
    case LoginCheck::kError:
      return PasswordChange::kError;
  }
  return SetPassword(user_id, new_password, false) ? PasswordChange::kOk : PasswordChange::kError;
}

PasswordReset MemberStore::ResetPassword(std::string_view user_id, std::string_view name,
                                         std::string_view phone, std::string_view new_password) {
  // Find leaves last_error_ untouched on a missing row, so it is cleared first to tell kNoMatch
  // from a lookup error.
  last_error_.clear();
  const std::optional<Member> member = Find(user_id);
  if (!member) return last_error_.empty() ? PasswordReset::kNoMatch : PasswordReset::kError;
  // Name and phone compare byte for byte, unlike the case-blind ID. An unknown ID and a wrong name
  // or phone all give kNoMatch.
  if (member->name != name || member->phone != phone) return PasswordReset::kNoMatch;
  return SetPassword(user_id, new_password, true) ? PasswordReset::kOk : PasswordReset::kError;
}

std::optional<Member> MemberStore::Find(std::string_view user_id) {
  Statement s(db_,
              "SELECT user_id, name, phone, password_is_temporary, registered_at FROM members "
              "WHERE user_id = ?1");
  if (!s.ok() || !s.Bind(user_id)) {
    Fail("looking up a member");
    return std::nullopt;
  }
  const int rc = s.Step();
  if (rc == SQLITE_ROW) return ReadMember(s);
  // A missing row and a failed step both return nullopt; only the failure sets last_error_.
  if (rc != SQLITE_DONE) Fail("looking up a member");
  return std::nullopt;
}

std::vector<Member> MemberStore::List() {
  std::vector<Member> members;
  Statement s(db_,
              "SELECT user_id, name, phone, password_is_temporary, registered_at FROM members "
              "ORDER BY user_id");
  if (!s.ok()) {
    Fail("listing members");
    return members;
  }
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) members.push_back(ReadMember(s));
  // On a failing step the rows read so far are still returned, with last_error_ set.
  if (rc != SQLITE_DONE) Fail("listing members");
  return members;
}

}  // namespace pex::sim
