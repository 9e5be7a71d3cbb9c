/*
 * Turns the line script into a MarketScenario. Parser reads the text a line at a time and
 * dispatches on the first word. It keeps a MarketRecordWriter open from "record" to "end", along
 * with that record's options and the pending wait and chunk settings. End closes each record
 * either as a timed step or as a theme answer. Row commands split their "key=value" lists and pass
 * them through a table of setters that convert text to CP949 and parse numbers strictly.
 * LoadMarketScenario only reads a file and hands its text to the same parser.
 */
#include "sim/market/market_scenario.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/cp949.h"
#include "core/date_time.h"
#include "core/text.h"
#include "model/market/market_record_writer.h"

namespace pex::sim {
namespace {

// One "key=value; key=value" list.
using Fields = std::vector<std::pair<std::string, std::string>>;

// Parts between ';' are trimmed and empty parts are skipped, so "a=1;;b=2;" gives two fields.
// Duplicate keys are kept in order.
bool SplitFields(std::string_view text, Fields* fields, std::string* error) {
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string part = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) {
      *error = "expected key=value, got \"" + part + "\"";
      return false;
    }
    fields->emplace_back(Trim(std::string_view(part).substr(0, eq)),
                         Trim(std::string_view(part).substr(eq + 1)));
  }
  return true;
}

// Succeeds only if from_chars consumes the whole string, so "12x", "" and "+5" are all rejected.
bool ParseInt(const std::string& text, std::int32_t* out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end;
}

bool ParseReal(const std::string& text, double* out) {
  // strtod would leave `end` at the start of an empty string, which is also its end, and that
  // would count as a full parse.
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// A date and time are tried first. Anything else is parsed as a plain number stored directly as
// the DateTime.
bool ParseTime(const std::string& text, DateTime* out) {
  CivilTime c;
  char tail = 0;
  // With trailing text the extra %c also matches and sscanf returns 7, so "2024-01-15 09:30:05x"
  // falls through to ParseReal and fails.
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &c.year, &c.month, &c.day, &c.hour,
                  &c.minute, &c.second, &tail) == 6) {
    *out = EncodeDateTime(c);
    return true;
  }
  return ParseReal(text, out);
}

// Holds the parse state for one script. A Parser is single-use: Run moves the scenario out.
class Parser {
 public:
  // Line numbers count blank and '#' lines too, so reported numbers match the file. Each command
  // writes its message into `what`, and Run adds the line number.
  std::optional<MarketScenario> Run(std::string_view text, std::string* error) {
    int line_number = 0;
    while (!text.empty()) {
      ++line_number;
      const std::size_t end = text.find('\n');
      const std::string line = Trim(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (line.empty() || line[0] == '#') continue;
      std::string what;
      if (!Line(line, &what)) {
        if (error) *error = "line " + std::to_string(line_number) + ": " + what;
        return std::nullopt;
      }
    }
    // A record still open at end of input is an error, reported at the last line.
    if (writer_) {
      if (error) *error = "line " + std::to_string(line_number) + ": record without \"end\"";
      return std::nullopt;
    }
    return std::move(scenario_);
  }

 private:
  // The command is the text before the first space or tab. The rest, trimmed, is its argument.
  bool Line(const std::string& line, std::string* error) {
    const std::size_t space = line.find_first_of(" \t");
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space + 1));

    if (command == "wait" || command == "chunk") {
      std::int32_t n = 0;
      if (!ParseInt(rest, &n) || n < 0) {
        *error = command + " needs a number of " + (command == "wait" ? "milliseconds" : "bytes");
        return false;
      }
      (command == "wait" ? wait_ms_ : chunk_) = n;
      return true;
    }
    if (command == "record") return Begin(rest, error);
    if (command == "end") return End(error);
    if (command == "signal" || command == "theme" || command == "history") {
      if (!writer_) {
        *error = command + " row outside a record";
        return false;
      }
      // Checked before parsing, so a row past capacity fails even if its fields are valid.
      if (rows_ >= kMarketRowCapacity) {
        *error = "a record holds at most 60 rows";
        return false;
      }
      Fields fields;
      if (!SplitFields(rest, &fields, error)) return false;
      if (command == "signal") return Signal(fields, error);
      if (command == "theme") return Theme(fields, error);
      return History(fields, error);
    }
    *error = "unknown command \"" + command + "\"";
    return false;
  }

  // Options are whitespace-separated words after the type. A later duplicate option overwrites an
  // earlier one.
  bool Begin(const std::string& rest, std::string* error) {
    if (writer_) {
      *error = "record inside a record (missing \"end\")";
      return false;
    }
    std::istringstream words(rest);
    std::string tag;
    if (!(words >> tag)) {
      *error = "record needs a message type (\"-\" for an empty one)";
      return false;
    }
    if (tag == "-") tag.clear();
    // Options from the previous record must not carry over.
    count_.reset();
    answer_for_.reset();
    for (std::string word; words >> word;) {
      if (word.rfind("count=", 0) == 0) {
        std::int32_t n = 0;
        if (!ParseInt(word.substr(6), &n)) {
          *error = "count needs a whole number";
          return false;
        }
        count_ = n;
      } else if (word.rfind("for=", 0) == 0) {
        answer_for_ = Utf8ToCp949(word.substr(4));
      } else {
        *error = "unknown record option \"" + word + "\"";
        return false;
      }
    }
    // rows_ restarts at 0 because row indexes count within the record.
    writer_.emplace(tag);
    rows_ = 0;
    return true;
  }

  // Without `count=`, the row count written is the number of rows given. For example, three signal
  // lines give 3.
  bool End(std::string* error) {
    if (!writer_) {
      *error = "end without a record";
      return false;
    }
    writer_->SetRowCount(count_.value_or(rows_));
    MarketRecord record = writer_->Finish();
    writer_.reset();
    // Answer records use neither wait nor chunk, and they leave the pending wait for the next
    // step.
    if (answer_for_) {
      scenario_.answers.emplace_back(*answer_for_, std::move(record));
    } else {
      scenario_.steps.push_back(ScenarioStep{wait_ms_, chunk_, std::move(record)});
      // The wait applies to one step only. The next record goes out with no pause unless another
      // `wait` comes first.
      wait_ms_ = 0;
    }
    return true;
  }

  // Sets the field named `key` through `set`, which returns false on a bad value.
  template <typename Setters>
  bool Apply(const Fields& fields, const Setters& setters, std::string* error) {
    // Fields are applied in the order written, so for a repeated key the last value wins. A field
    // that parses before a later one fails has already been written into the row.
    for (const auto& [key, value] : fields) {
      bool known = false;
      for (const auto& [name, set] : setters) {
        if (key != name) continue;
        known = true;
        if (!set(value)) {
          *error = "bad value \"" + value + "\" for " + key;
          return false;
        }
      }
      if (!known) {
        *error = "unknown field \"" + key + "\"";
        return false;
      }
    }
    return true;
  }

  using Setter = std::pair<const char*, std::function<bool(const std::string&)>>;
  // These setters capture a pointer into a local of the calling row method, so they are only valid
  // during that call.
  static std::function<bool(const std::string&)> Text(std::string* out) {
    return [out](const std::string& v) { *out = Utf8ToCp949(v); return true; };
  }
  static std::function<bool(const std::string&)> Int(std::int32_t* out) {
    return [out](const std::string& v) { return ParseInt(v, out); };
  }
  static std::function<bool(const std::string&)> Real(double* out) {
    return [out](const std::string& v) { return ParseReal(v, out); };
  }

  // Fields left out keep SignalRow's defaults. The code is collected as text and turned into a
  // ShortString only after every field has parsed.
  bool Signal(const Fields& fields, std::string* error) {
    SignalRow row;
    std::string code;
    const std::vector<Setter> setters = {
        {"code", Text(&code)},
        {"name", Text(&row.name)},
        {"type", Text(&row.signal_type)},
        {"price", Int(&row.price)},
        {"avg", Int(&row.average_price)},
        {"time", Int(&row.entry_time)},
        {"entry", Int(&row.entry_price)},
        {"partial", Int(&row.partial_exit_price)},
        {"value", Int(&row.trading_value)},
        {"rate", Real(&row.change_rate)},
        {"return", Real(&row.return_rate)},
    };
    if (!Apply(fields, setters, error)) return false;
    row.code = ShortString::Of(code);
    // The post-increment gives the row its index within the record, then counts it.
    writer_->WriteSignalRow(rows_++, row);
    return true;
  }

  bool Theme(const Fields& fields, std::string* error) {
    ThemeRow row;
    std::string code;
    const std::vector<Setter> setters = {
        {"code", Text(&code)}, {"name", Text(&row.name)}, {"rate", Real(&row.change_rate)}};
    if (!Apply(fields, setters, error)) return false;
    row.code = ShortString::Of(code);
    writer_->WriteThemeRow(rows_++, row);
    return true;
  }

  bool History(const Fields& fields, std::string* error) {
    HistoryRow row;
    const std::vector<Setter> setters = {
        {"name", Text(&row.name)},
        {"signal", Int(&row.signal_code)},
        {"price", Int(&row.price)},
        {"time", [&row](const std::string& v) { return ParseTime(v, &row.time); }},
    };
    if (!Apply(fields, setters, error)) return false;
    writer_->WriteHistoryRow(rows_++, row);
    return true;
  }

  MarketScenario scenario_;
  // Present only between "record" and "end". Its presence is what Line, Begin, End and Run check.
  std::optional<MarketRecordWriter> writer_;
  // Empty unless the current record has `count=`.
  std::optional<std::int32_t> count_;
  // Set by `for=`. It makes the current record a theme answer instead of a step.
  std::optional<std::string> answer_for_;
  int rows_ = 0;
  // Pause for the next step, cleared by End.
  int wait_ms_ = 0;
  int chunk_ = 0;
};

}  // namespace

// Linear scan where the first matching theme wins. Both sides are compared as ShortString, so the
// stored code is converted on each comparison.
MarketRecord MarketScenario::AnswerFor(const ShortString& code) const {
  for (const auto& [theme, record] : answers) {
    if (ShortString::Of(theme) == code) return record;
  }
  // An unscripted theme gets a theme-stocks record with no rows.
  return WriteSignalRecord(kTagThemeStocks, {});
}

std::optional<MarketScenario> ParseMarketScenario(std::string_view text, std::string* error) {
  return Parser().Run(text, error);
}

std::optional<MarketScenario> LoadMarketScenario(const std::string& path, std::string* error) {
  // Binary mode keeps the bytes unchanged, since the parser splits on '\n' itself and trims any
  // '\r'.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string why;
  auto scenario = ParseMarketScenario(text.str(), &why);
  // Parse errors are prefixed with the path, giving "path: line N: ...".
  if (!scenario && error) *error = path + ": " + why;
  return scenario;
}

}  // namespace pex::sim
