/*
 * Checks three small rules used around login: the minimum password length, the step of the
 * scrolling notice label, and the update check that compares a downloaded version line with the
 * current one. The update flow runs against FakeUpdatePlatform, which records each download,
 * question and program start. The tests can therefore check the order and arguments of those calls
 * as well as the UpdateOutcome that RunUpdateCheck returns.
 */
#include "model/account/login_rules.h"

#include <gtest/gtest.h>

#include "model/update/update_check.h"

namespace pex {
namespace {

// The password is trimmed of blanks and tabs, then its CP949 bytes are counted, and five bytes are
// enough. For example, "가나" is 4 bytes and fails, "가나a" is 5 and passes, and " abcde" keeps 5
// bytes after trimming.
TEST(LoginRulesTest, PasswordLengthCountsCp949BytesAfterTrimming) {
  struct Case {
    const char* password;
    bool accepted;
  };
  const Case cases[] = {
      {"abcd  ", false}, {" abcde", true}, {"abcde", true}, {"", false},
      {"     ", false},  {"가나", false},  {"가나a", true}, {"\tab\tc ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordLongEnough(c.password), c.accepted) << c.password;
}

// Each call moves the label 2 left, and once its left edge is already below minus the label width
// it restarts at the start position. With width 300, -300 still moves to -302, while -301 jumps to
// 426. With width 0, any negative position wraps.
TEST(LoginRulesTest, NoticeTickerWrapsOnceTheLabelHasScrolledOut) {
  EXPECT_EQ(NextNoticeLeft(-302, 300, 426), 426);
  EXPECT_EQ(NextNoticeLeft(-300, 300, 426), -302);
  EXPECT_EQ(NextNoticeLeft(-301, 300, 426), 426);
  EXPECT_EQ(NextNoticeLeft(426, 300, 426), 424);
  EXPECT_EQ(NextNoticeLeft(0, 0, 426), -2);   // an empty notice keeps moving
  EXPECT_EQ(NextNoticeLeft(-1, 0, 426), 426);
}

// Only the first line counts, trimmed of blanks, tabs and CR/LF, and it must be strictly later
// than "3.7". The comparison does not read the parts as integers: "3.10" is not offered while
// "3.7.1" is. An empty first line offers nothing even when a later line is newer.
TEST(UpdateCheckTest, OnlyAStrictlyLaterFirstLineOffersAnUpdate) {
  struct Case {
    const char* file;
    bool offered;
  };
  const Case cases[] = {
      {"3.7", false}, {" 3.7 \r\n", false}, {"3.8", true},      {"4.0\n3.0", true},
      {"3.7.1", true}, {"3.10", false},     {"", false},        {"\n4.0", false},
      {"\r\n", false}, {"3.6\r\n9.9", false}, {"\t3.8\t", true},
  };
  for (const Case& c : cases) EXPECT_EQ(NewerVersionOffered(c.file, "3.7"), c.offered) << c.file;
}

// Stands in for the download, file, dialog and process calls and records each one in a vector. The
// public flags choose whether a download succeeds, what the version file reads and how the
// question is answered.
class FakeUpdatePlatform : public UpdatePlatform {
 public:
  bool Download(const std::string& url, const std::string& local_file,
                bool bypass_cache) override {
    // A download that bypasses the cache is marked " (fresh)", which tells the version-file fetch
    // apart from the setup-program fetch.
    downloads.push_back(url + " -> " + local_file + (bypass_cache ? " (fresh)" : ""));
    return version_available;
  }
  std::optional<std::string> ReadLocalFile(const std::string&) override { return version_text; }
  bool AskYesNo(const std::string& question) override {
    questions.push_back(question);
    return answer_yes;
  }
  void StartProgram(const std::string& local_file) override { started.push_back(local_file); }

  // The defaults give the accepted path: the download works, the file reads 3.8, later than the
  // current version, and the answer is yes.
  bool version_available = true;
  std::string version_text = "3.8";
  bool answer_yes = true;
  std::vector<std::string> downloads, questions, started;
};

TEST(UpdateCheckTest, AcceptedUpdateFetchesAndStartsTheSetupProgram) {
  FakeUpdatePlatform p;
  // The expected vectors pin the order: the version file is fetched first with the cache bypassed,
  // then one question is asked, then the setup program is fetched into a local file of the same
  // name and started.
  EXPECT_EQ(RunUpdateCheck(p, "http://h"), UpdateOutcome::kInstalling);
  EXPECT_EQ(p.downloads, (std::vector<std::string>{
                             "http://h/exe/VersionInfo.txt -> VersionInfo.txt (fresh)",
                             "http://h/exe/KivoPexSetup.exe -> KivoPexSetup.exe"}));
  EXPECT_EQ(p.questions, std::vector<std::string>{kUpdateQuestion});
  EXPECT_EQ(p.started, std::vector<std::string>{"KivoPexSetup.exe"});
}

TEST(UpdateCheckTest, DeclinedFailedOrCurrentVersionsStartNothing) {
  FakeUpdatePlatform declined;
  declined.answer_yes = false;
  EXPECT_EQ(RunUpdateCheck(declined, "http://h"), UpdateOutcome::kDeclined);
  EXPECT_TRUE(declined.started.empty());
  // Declining leaves only the version-file download; the setup program is never fetched.
  EXPECT_EQ(declined.downloads.size(), 1u);

  FakeUpdatePlatform failed;
  failed.version_available = false;
  // A failed version download ends the check before any question, and so does a file naming the
  // current version.
  EXPECT_EQ(RunUpdateCheck(failed, "http://h"), UpdateOutcome::kNoUpdate);
  EXPECT_TRUE(failed.questions.empty());

  FakeUpdatePlatform current;
  current.version_text = "3.7\r\n";
  EXPECT_EQ(RunUpdateCheck(current, "http://h"), UpdateOutcome::kNoUpdate);
  EXPECT_TRUE(current.questions.empty());
}

}  // namespace
}  // namespace pex
