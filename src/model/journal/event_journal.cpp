/*
 * Keeps the event log on disk as per-day files in one folder. Open makes the folder and removes
 * expired day files. Record appends log lines and CSV rows through OpenForAppend and Append.
 * OpenForAppend keeps one open stream per file kind (log_ and csv_) across calls and switches it
 * when the day's path changes. Append writes and flushes each line. ExportDayCsv copies a day's
 * CSV file to another path.
 */
#include "model/journal/event_journal.h"

#include <system_error>

#include "model/journal/day_files.h"
#include "model/journal/event_csv.h"

namespace pex {
namespace {

// u8string yields char8_t text, which is copied byte by byte into a std::string so it can be
// joined into the UTF-8 error messages.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// True when the file exists, is not empty and does not end in a line break.
bool EndsMidLine(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  if (in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  // Starting with '\n' means a failed read counts as ending on a line break, so no extra break is
  // written.
  char last = '\n';
  in.get(last);
  return last != '\n';
}

}  // namespace

bool EventJournal::Open(DateTime today, int keep_days, std::string& error) {
  std::error_code ec;
  // Errors are swallowed here; success is judged by is_directory afterwards, so a folder that
  // already exists passes too.
  std::filesystem::create_directories(folder_, ec);
  if (!std::filesystem::is_directory(folder_)) {
    error = "로그 폴더를 만들 수 없습니다: " + Utf8(folder_);
    return false;
  }
  std::vector<std::string> names;
  // If the folder cannot be listed, ec is set, the loop sees no entries, and nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    names.push_back(Utf8(entry.path().filename()));
  }
  for (const std::string& name : ExpiredDayFiles(names, today, keep_days)) {
    // Removal failures are ignored; Open still returns true.
    std::filesystem::remove(folder_ / name, ec);
  }
  return true;
}

std::filesystem::path EventJournal::DayLogPath(DateTime day) const {
  return folder_ / DayLogFileName(day);
}

std::filesystem::path EventJournal::DayCsvPath(DateTime day) const {
  return folder_ / DayCsvFileName(day);
}

bool EventJournal::OpenForAppend(DayFile& file, const std::filesystem::path& path,
                                 const std::string& first_text) {
  // Each day has its own path, so the first write after midnight closes the old day's stream and
  // opens the new day's file.
  if (file.stream.is_open() && file.path == path) return true;
  file.stream.close();
  file.path = path;
  std::error_code ec;
  // This is checked before opening, because opening in append mode creates the file and would make
  // it look fresh.
  const bool fresh = !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
  // A file whose last line was cut off, for example by a crash, first gets a line break so that
  // the next line starts on its own line.
  const bool cut = !fresh && EndsMidLine(path);
  file.stream.open(path, std::ios::binary | std::ios::app);
  if (!file.stream) return false;
  if (fresh) file.stream << first_text;
  if (cut) file.stream << '\n';
  file.stream.flush();
  return file.stream.good();
}

bool EventJournal::Append(DayFile& file, const std::string& line) {
  file.stream << line << '\n';
  file.stream.flush();
  return file.stream.good();
}

bool EventJournal::Record(const std::vector<std::string>& lines,
                          const std::vector<PositionEvent>& events, DateTime now,
                          std::string& error) {
  bool ok = true;
  if (!lines.empty()) {
    ok = OpenForAppend(log_, DayLogPath(now), std::string());
    // The loop stops at the first failed write, and the remaining lines are not written.
    for (std::size_t i = 0; ok && i < lines.size(); ++i) ok = Append(log_, lines[i]);
  }
  // CSV rows are written only when the log lines succeeded. A new or empty CSV file first gets the
  // byte order mark and the header.
  if (ok && !events.empty()) {
    ok = OpenForAppend(csv_, DayCsvPath(now),
                       std::string(kUtf8ByteOrderMark) + kEventCsvHeader + "\n");
    for (std::size_t i = 0; ok && i < events.size(); ++i) ok = Append(csv_, EventCsvLine(events[i]));
  }
  if (!ok) {
    error = "로그 파일에 쓸 수 없습니다: " + Utf8(folder_);
    // Closing both streams makes the next OpenForAppend reopen the files and check again for a
    // cut-off last line.
    log_.stream.close();  // tried afresh with the next lines
    csv_.stream.close();
  }
  return ok;
}

bool EventJournal::ExportDayCsv(DateTime day, const std::filesystem::path& target,
                                std::string& error) const {
  // The target is truncated before the source is opened. When the day has no CSV file, only the
  // byte order mark and the header are written.
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  std::ifstream in(DayCsvPath(day), std::ios::binary);
  if (in) {
    out << in.rdbuf();
  } else {
    out << kUtf8ByteOrderMark << kEventCsvHeader << '\n';
  }
  out.flush();
  // A target that could not be opened also ends up here, because writes to an unopened stream
  // fail.
  if (!out.good()) {
    error = "파일을 저장할 수 없습니다: " + Utf8(target);
    return false;
  }
  return true;
}

}  // namespace pex
