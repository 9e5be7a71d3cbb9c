#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/market/event_log.h"

namespace pex {

// The event log kept on disk, in `folder`: every line the window logs goes,
// as it is logged, to the day's .log file, and every entry and exit to the
// day's .csv file (day_files.h). Each line is flushed as it is written, so a
// crash loses at most the line being written; a file whose last line was cut
// off by one gets its next line on a new line.
class EventJournal {
 public:
  explicit EventJournal(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Creates the folder and removes the day files of `keep_days` or more days
  // before `today`. False (with `error` set) when the folder cannot be made.
  bool Open(DateTime today, int keep_days, std::string& error);

  // Appends `lines`, in their order, to the log file of `now`'s day and
  // `events` to its CSV file. False (with `error` set) when a file cannot be
  // written; what the window shows is not affected.
  bool Record(const std::vector<std::string>& lines, const std::vector<PositionEvent>& events,
              DateTime now, std::string& error);

  // Writes the day's CSV file, or only its header when the day has no events,
  // to `target`.
  bool ExportDayCsv(DateTime day, const std::filesystem::path& target, std::string& error) const;

  std::filesystem::path DayLogPath(DateTime day) const;
  std::filesystem::path DayCsvPath(DateTime day) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct DayFile {
    std::filesystem::path path;
    std::ofstream stream;
  };
  // Opens `file` for appending at `path` unless it is open there already;
  // a new or empty file starts with `first_text`.
  bool OpenForAppend(DayFile& file, const std::filesystem::path& path,
                     const std::string& first_text);
  bool Append(DayFile& file, const std::string& line);

  std::filesystem::path folder_;
  DayFile log_;
  DayFile csv_;
};

}  // namespace pex
