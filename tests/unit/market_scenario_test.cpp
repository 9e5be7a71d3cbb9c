/*
 * Tests the market scenario script format: ParseMarketScenario turns text into an ordered list of
 * steps, each a record with the wait and chunk size given before it, plus answers that AnswerFor
 * returns for theme-stocks requests. Rows are given as key=value fields separated by semicolons
 * inside record ... end blocks. Errors stop parsing and report the offending line number and
 * cause, and LoadMarketScenario reads the same format from a file.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/cp949.h"
#include "core/date_time.h"
#include "model/market/market_rows.h"
#include "sim/market/market_scenario.h"

namespace pex::sim {
namespace {

TEST(MarketScenarioTest, ScriptBecomesRecordsWaitsAndAnswers) {
  // The script mixes comment lines, indented rows, spaces around keys, values and semicolons, two
  // time forms, a negative count= option, an empty message type written as "-" and a PEXTLIST
  // block with for= that becomes an answer rather than a step.
  const char* script = R"(
# opening of a demo
record PEXHIST_
history name=삼성전자; signal=1; price=71000; time=2024-01-15 09:30:05
history name=카카오; signal=-4; price=44650; time=45306.5
end
wait 250
chunk 1000
record PEXTODAY
  signal code=A005930; name=삼성전자; type=*신규진입; price=71200; avg=71000; time=93005; entry=71000; value=1523; rate=1.25; return=0.28
signal code=A035720 ; name = 카카오 ; avg=0; partial=44650; rate=-2.5
end
chunk 0
record PEXTHEMA count=-3
theme code=01; name=2차 전지; rate=0.0523
theme code=A1; rate=nan
end
record -
end
record PEXTLIST for=01
signal code=A373220; name=LG에너지솔루션; price=381000
end
)";
  std::string error;
  const auto scenario = ParseMarketScenario(script, &error);
  ASSERT_TRUE(scenario.has_value()) << error;
  // Four steps: history, today, themes and the empty-type record; the for= block is not counted.
  ASSERT_EQ(scenario->steps.size(), 4u);

  const ScenarioStep& history = scenario->steps[0];
  // No wait or chunk line comes before the first record, so both stay 0.
  EXPECT_EQ(history.wait_ms, 0);
  EXPECT_EQ(history.chunk, 0);
  const auto events = DecodeHistoryRows(history.record);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(Cp949ToUtf8(events[0].name), "삼성전자");
  EXPECT_EQ(events[0].signal_code, 1);
  EXPECT_EQ(events[0].price, 71000);
  EXPECT_EQ(FormatTimeColons(events[0].time), "09:30:05");
  // A plain number given as time is stored as the DateTime value itself.
  EXPECT_EQ(events[1].time, 45306.5);

  const ScenarioStep& today = scenario->steps[1];
  EXPECT_EQ(today.wait_ms, 250);
  EXPECT_EQ(today.chunk, 1000);
  const auto rows = DecodeSignalRows(today.record);
  ASSERT_EQ(rows.size(), 2u);
  // Fields the script leaves out, such as partial exit price for this row, stay at their default
  // values.
  SignalRow samsung;
  samsung.code = ShortString::Of("A005930");
  samsung.name = Utf8ToCp949("삼성전자");
  samsung.signal_type = Utf8ToCp949("*신규진입");
  samsung.price = 71200;
  samsung.average_price = 71000;
  samsung.entry_time = 93005;
  samsung.entry_price = 71000;
  samsung.trading_value = 1523;
  samsung.change_rate = 1.25;
  samsung.return_rate = 0.28;
  EXPECT_EQ(rows[0], samsung);
  EXPECT_EQ(rows[1].code, ShortString::Of("A035720"));
  EXPECT_EQ(Cp949ToUtf8(rows[1].name), "카카오");
  EXPECT_EQ(rows[1].partial_exit_price, 44650);
  EXPECT_EQ(rows[1].change_rate, -2.5);

  const ScenarioStep& themes = scenario->steps[2];
  EXPECT_EQ(themes.wait_ms, 0);  // a wait holds back only the record after it
  EXPECT_EQ(themes.chunk, 0);
  // count=-3 is written raw into the header instead of the number of rows given.
  EXPECT_EQ(themes.record.RawRowCount(), -3);
  EXPECT_EQ(Cp949ToUtf8(DecodeThemeRow(themes.record, 0).name), "2차 전지");
  EXPECT_TRUE(std::isnan(DecodeThemeRow(themes.record, 1).change_rate));

  EXPECT_EQ(scenario->steps[3].record.MessageType(), ShortString::Of(""));

  const MarketRecord answer = scenario->AnswerFor(ShortString::Of("01"));
  EXPECT_TRUE(answer.Is(kTagThemeStocks));
  ASSERT_EQ(answer.RowCount(), 1);
  EXPECT_EQ(DecodeSignalRow(answer, 0).price, 381000);
  // A theme code with no answer still gives a PEXTLIST record, with zero rows.
  const MarketRecord none = scenario->AnswerFor(ShortString::Of("02"));
  EXPECT_TRUE(none.Is(kTagThemeStocks));
  EXPECT_EQ(none.RowCount(), 0);
}

TEST(MarketScenarioTest, MistakesNameTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  std::string sixty_one = "record PEXTODAY\n";
  for (int i = 0; i < 61; ++i) sixty_one += "signal price=1\n";
  sixty_one += "end\n";
  const Case cases[] = {
      {"send PEXTODAY\n", "line 1: unknown command \"send\""},
      {"\nsignal price=1\n", "line 2: signal row outside a record"},
      {"record PEXTODAY\nsignal price=1\n", "line 2: record without \"end\""},
      {"record PEXTODAY\nrecord PEXHOLD_\n", "line 2: record inside a record (missing \"end\")"},
      {"end\n", "line 1: end without a record"},
      {"record PEXTODAY\nsignal price=12x\nend\n", "line 2: bad value \"12x\" for price"},
      {"record PEXTODAY\nsignal colour=red\nend\n", "line 2: unknown field \"colour\""},
      {"record PEXTODAY\nsignal price\nend\n", "line 2: expected key=value, got \"price\""},
      {"record PEXTHEMA\ntheme rate=\nend\n", "line 2: bad value \"\" for rate"},
      {"record PEXTODAY size=3\nend\n", "line 1: unknown record option \"size=3\""},
      {"record\n", "line 1: record needs a message type (\"-\" for an empty one)"},
      {"wait soon\n", "line 1: wait needs a number of milliseconds"},
      {"chunk -5\n", "line 1: chunk needs a number of bytes"},
      {sixty_one.c_str(), "line 62: a record holds at most 60 rows"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMarketScenario(c.script, &error).has_value()) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST(MarketScenarioTest, DemoScriptLoads) {
  std::string error;
  // The counts below are tied to the contents of the bundled demo script under the directory named
  // by KIVOPEX_SIM_MARKET_DIR.
  const auto demo = LoadMarketScenario(KIVOPEX_SIM_MARKET_DIR "/scenarios/market_demo.scenario", &error);
  ASSERT_TRUE(demo.has_value()) << error;
  EXPECT_EQ(demo->steps.size(), 9u);
  EXPECT_EQ(demo->answers.size(), 2u);
}

TEST(MarketScenarioTest, MissingFileIsReported) {
  std::string error;
  EXPECT_FALSE(LoadMarketScenario("/nonexistent/market.scenario", &error).has_value());
  // The error names the path that could not be read.
  EXPECT_EQ(error, "cannot read /nonexistent/market.scenario");
}

}  // namespace
}  // namespace pex::sim
