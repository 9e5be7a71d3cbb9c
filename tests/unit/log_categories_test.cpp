// The diagnostics' categories: off unless a rule switches them on, and the
// record type as it goes into a log line.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <vector>

#include "session/log_categories.h"

namespace pex {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

const QLoggingCategory* const kCategories[] = {&AccountLog(), &MarketLog(), &StrategyLog(),
                                               &UpdateLog(), &BrokerLog()};

TEST(LogCategoriesTest, OffByDefaultAndSwitchedOnByARule) {
  for (const QLoggingCategory* category : kCategories) {
    EXPECT_FALSE(category->isDebugEnabled()) << category->categoryName();
    EXPECT_FALSE(category->isInfoEnabled()) << category->categoryName();
    EXPECT_TRUE(category->isWarningEnabled()) << category->categoryName();
    EXPECT_TRUE(QByteArray(category->categoryName()).startsWith("kivopex."));
  }
  QLoggingCategory::setFilterRules(QStringLiteral("kivopex.*.debug=true"));
  for (const QLoggingCategory* category : kCategories) {
    EXPECT_TRUE(category->isDebugEnabled()) << category->categoryName();
  }
  QLoggingCategory::setFilterRules(QStringLiteral("kivopex.broker.debug=true"));
  EXPECT_TRUE(BrokerLog().isDebugEnabled());
  EXPECT_FALSE(AccountLog().isDebugEnabled());
  QLoggingCategory::setFilterRules(QString());
}

TEST(LogCategoriesTest, RecordTypeIsTheShortStringAtTheHead) {
  EXPECT_EQ(RecordTypeForLog(Bytes("\x08SRVLIST0 and the rest")), QStringLiteral("SRVLIST0"));
  EXPECT_EQ(RecordTypeForLog(Bytes("\x03PEXTODAY")), QStringLiteral("PEX"));
}

TEST(LogCategoriesTest, RecordTypeNeverReadsPastItsFieldOrTheRecord) {
  // A length byte beyond the capacity of 8 gives the 8 characters only.
  EXPECT_EQ(RecordTypeForLog(Bytes("\xC8LOGINMSGsecret")), QStringLiteral("LOGINMSG"));
  EXPECT_EQ(RecordTypeForLog(Bytes("\x08KIV")), QStringLiteral("KIV"));
  EXPECT_EQ(RecordTypeForLog({}), QString());
  EXPECT_EQ(RecordTypeForLog(Bytes(std::string_view("\x04" "A\x00\n\xB0", 5))), QStringLiteral("A???"));
}

}  // namespace
}  // namespace pex

int main(int argc, char** argv) {
  // The defaults are under test: no rules from the caller's environment.
  qunsetenv("QT_LOGGING_RULES");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
