/*
 * Tests the day-named journal files and their expiry, CSV quoting and row format, and
 * EventJournal. Record appends log lines and events to the current day's .log and .csv files. Open
 * removes expired day files and copes with a line cut off by a crash. Failures are reported
 * through the error string, and ExportDayCsv copies the day's CSV. Each EventJournal test works in
 * its own temporary folder, which is removed before and after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/journal/day_files.h"
#include "model/journal/event_csv.h"
#include "model/journal/event_journal.h"

namespace pex {
namespace {

// Builds a DateTime from calendar fields with the final field set to zero.
DateTime Day(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return EncodeDateTime({year, month, day, hour, minute, second, 0});
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DayFilesTest, NamesAndTheirDays) {
  EXPECT_EQ(DayLogFileName(Day(2026, 12, 13, 15, 30)), "events-2026-12-13.log");
  EXPECT_EQ(DayCsvFileName(Day(2027, 1, 2)), "events-2027-01-02.csv");
  EXPECT_EQ(DayOfFileName("events-2026-12-13.csv"), Day(2026, 12, 13));
  // Each of these names fails to parse: wrong extension, month 13, a two-digit year, another
  // prefix, a non-digit day, and an extra leading character.
  for (const char* other : {"events-2026-12-13.txt", "events-2026-13-01.log", "events-26-12-13.log",
                            "notes.log", "events-2026-12-1x.log", "xevents-2026-12-13.log"}) {
    EXPECT_FALSE(DayOfFileName(other)) << other;
  }
}

TEST(DayFilesTest, FilesOfKeepDaysOrMoreBeforeTodayExpire) {
  const std::vector<std::string> names = {
      "events-2026-12-13.log", "events-2026-12-12.csv", "events-2026-09-15.log",
      "events-2026-09-14.log", "events-2025-01-01.csv", "settings.ini", "events-9999-99-99.log"};
  // 90 days: today (12-13) and the 89 before it, back to 09-15, are kept.
  EXPECT_EQ(ExpiredDayFiles(names, Day(2026, 12, 13, 23, 59), 90),
            (std::vector<std::string>{"events-2026-09-14.log", "events-2025-01-01.csv"}));
  // With one day kept, only today's files stay. The hour passed in does not matter: 08:00 here and
  // 23:59 above give the same cut-off day.
  EXPECT_EQ(ExpiredDayFiles(names, Day(2026, 12, 13, 8, 0), 1),
            (std::vector<std::string>{"events-2026-12-12.csv", "events-2026-09-15.log",
                                      "events-2026-09-14.log", "events-2025-01-01.csv"}));
  // Keeping zero days behaves like keeping one, so today's files never expire. Names that do not
  // parse, such as settings.ini, are never listed.
  EXPECT_EQ(ExpiredDayFiles(names, Day(2026, 12, 13), 0), ExpiredDayFiles(names, Day(2026, 12, 13), 1));
}

TEST(EventCsvTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    std::string text;
    std::string field;
  };
  // A field is quoted only if it holds a comma, a quote or a newline, and quotes inside it are
  // doubled: `say "hi"` becomes `"say ""hi"""`. Empty and non-ASCII fields are left as they are.
  const Case cases[] = {
      {"삼성전자", "삼성전자"},          {"", ""},
      {"가,나", "\"가,나\""},            {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"\"", "\"\"\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(EventCsvTest, AnEventsRow) {
  PositionEvent event;
  event.time = Day(2026, 12, 13, 9, 31, 5);
  event.kind = EventKind::kNewEntry;
  event.code = "A005930";
  event.name = "삼성전자, 우";
  event.price = 71500;
  event.rate = 1.254;
  // The price is written without decimals and the rate with two: 1.254 becomes 1.25.
  EXPECT_EQ(EventCsvLine(event), "2026-12-13 09:31:05,신규진입,A005930,\"삼성전자, 우\",71500,1.25");
  event.kind = EventKind::kFullExit;
  event.code.clear();
  event.name = "LG\"전자\"";
  event.rate = std::numeric_limits<double>::quiet_NaN();
  event.price = std::numeric_limits<double>::infinity();
  // An empty code, a NaN rate and an infinite price each give an empty field.
  EXPECT_EQ(EventCsvLine(event), "2026-12-13 09:31:05,전체청산,,\"LG\"\"전자\"\"\",,");
}

class EventJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins the run's random seed and the test's name so that each test gets its own
    // folder. Removing it first clears anything left over from a previous run.
    folder_ = std::filesystem::temp_directory_path() /
              ("kivopex-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  DateTime now_ = Day(2026, 12, 13, 9, 0);
};

TEST_F(EventJournalTest, LinesAndEventsGoToTheDaysFilesAsTheyAreLogged) {
  EventJournal journal(folder_ / "로그");
  std::string error;
  ASSERT_TRUE(journal.Open(now_, 90, error)) << error;
  PositionEvent event{now_, EventKind::kNewEntry, "A032820", "우리기술", 3100, 4.31, 0};
  // Record takes log lines and events together. Each line goes to the day's .log with a newline
  // added, and each event becomes a row in the day's .csv.
  ASSERT_TRUE(journal.Record({"  [09:00:00]  신규진입 : 우리기술  3,100원"}, {event}, now_, error));
  ASSERT_TRUE(journal.Record({"line two", "line three"}, {}, now_, error));
  EXPECT_EQ(ReadAll(journal.DayLogPath(now_)),
            "  [09:00:00]  신규진입 : 우리기술  3,100원\nline two\nline three\n");
  EXPECT_EQ(ReadAll(journal.DayCsvPath(now_)),
            "\xEF\xBB\xBFtime,event,code,name,price,rate\n"
            "2026-12-13 09:00:00,신규진입,A032820,우리기술,3100,4.31\n");

  // The next day goes to the next day's files.
  const DateTime tomorrow = now_ + 1;
  ASSERT_TRUE(journal.Record({"tomorrow"}, {}, tomorrow, error));
  EXPECT_EQ(ReadAll(journal.DayLogPath(tomorrow)), "tomorrow\n");
}

TEST_F(EventJournalTest, AFileCutOffByACrashGetsItsNextLineOnANewLine) {
  std::filesystem::create_directories(folder_);
  EventJournal journal(folder_);
  // Simulates a crash that left the last line without its newline. The next record still starts on
  // a line of its own.
  std::ofstream(journal.DayLogPath(now_), std::ios::binary) << "whole line\nhalf a li";
  std::string error;
  ASSERT_TRUE(journal.Open(now_, 90, error));
  ASSERT_TRUE(journal.Record({"next"}, {}, now_, error));
  EXPECT_EQ(ReadAll(journal.DayLogPath(now_)), "whole line\nhalf a li\nnext\n");
}

TEST_F(EventJournalTest, OpeningRemovesOnlyExpiredDayFiles) {
  std::filesystem::create_directories(folder_);
  // With 90 days kept from 12-13, both 09-14 files expire, 09-15 stays, and readme.txt is not a
  // day file.
  for (const char* name : {"events-2026-12-13.log", "events-2026-09-14.log", "events-2026-09-14.csv",
                           "events-2026-09-15.csv", "readme.txt"}) {
    std::ofstream(folder_ / name) << "x\n";
  }
  EventJournal journal(folder_);
  std::string error;
  ASSERT_TRUE(journal.Open(now_, 90, error));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    left.push_back(entry.path().filename().string());
  }
  // Sorted because directory_iterator gives no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"events-2026-09-15.csv", "events-2026-12-13.log",
                                            "readme.txt"}));
}

TEST_F(EventJournalTest, AnUnusableFolderIsReportedAndNothingBreaks) {
  std::filesystem::create_directories(folder_);
  // A plain file where the folder should be makes creating the path fail. The error message names
  // that path.
  std::ofstream(folder_ / "taken") << "a file where the folder should be";
  EventJournal journal(folder_ / "taken" / "log");
  std::string error;
  EXPECT_FALSE(journal.Open(now_, 90, error));
  EXPECT_NE(error.find("taken"), std::string::npos);
  error.clear();
  // Recording after a failed Open also fails and reports an error instead of crashing.
  EXPECT_FALSE(journal.Record({"a line"}, {}, now_, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(EventJournalTest, ExportWritesTheDaysCsvOrOnlyItsHeader) {
  EventJournal journal(folder_);
  std::string error;
  ASSERT_TRUE(journal.Open(now_, 90, error));
  const std::filesystem::path target = folder_ / "export.csv";
  ASSERT_TRUE(journal.ExportDayCsv(now_, target, error)) << error;
  // Before any event is recorded, the export holds only the header.
  EXPECT_EQ(ReadAll(target), "\xEF\xBB\xBFtime,event,code,name,price,rate\n");
  PositionEvent event{now_, EventKind::kFullExit, "A1", "가", 10, 0.5, 1};
  ASSERT_TRUE(journal.Record({"x"}, {event}, now_, error));
  ASSERT_TRUE(journal.ExportDayCsv(now_, target, error));
  // Once an event is recorded, the export matches the day's CSV byte for byte.
  EXPECT_EQ(ReadAll(target), ReadAll(journal.DayCsvPath(now_)));
  // A target folder that does not exist makes the export fail.
  EXPECT_FALSE(journal.ExportDayCsv(now_, folder_ / "no-such-folder" / "x.csv", error));
}

}  // namespace
}  // namespace pex
