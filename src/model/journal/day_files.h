#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/date_time.h"

namespace pex {

// The event log on disk is kept in one pair of files per trading day:
//   events-2026-12-13.log   the lines as the window shows them
//   events-2026-12-13.csv   the entries and exits, one row each
std::string DayLogFileName(DateTime day);
std::string DayCsvFileName(DateTime day);

// The calendar day a day file's name stands for (as a date-time at
// midnight); nothing for any other name.
std::optional<DateTime> DayOfFileName(const std::string& file_name);

// The day files among `file_names` that are too old to keep: those of days
// `keep_days` or more before `today`. With 90, today and the 89 days before it
// are kept. Other names are never chosen; a `keep_days` below 1 keeps today.
std::vector<std::string> ExpiredDayFiles(const std::vector<std::string>& file_names,
                                         DateTime today, int keep_days);

}  // namespace pex
