/*
 * Checks StrategyRefresh, which decides when the chosen strategy's result is requested again,
 * using a ManualClock the test sets by hand. ChooserChanged answers a new choice with the index to
 * send at once, or nothing when no item is chosen. Each TimerTick sends again only when strictly
 * more than 60 seconds have passed since the last request and the time is before 16:40.
 * Construction counts as the first request time, and a tick that sends nothing keeps that time
 * except when no item is chosen. DateTime counts days, so seconds are added as seconds / 86400.0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/date_time.h"
#include "model/strategy/strategy_refresh.h"

namespace pex {
namespace {

// Day 4 is the default; day 5 lets the midnight cases test the next day.
DateTime At(int hour, int minute, int second, int day = 4) {
  return EncodeDateTime({2024, 3, day, hour, minute, second, 0});
}

TEST(StrategyRefreshTest, ChoosingSendsAtOnceAndAgainAboutEverySixtySeconds) {
  const DateTime start = At(10, 0, 0);
  ManualClock clock(start);
  StrategyRefresh refresh(clock);
  EXPECT_EQ(refresh.ChooserChanged(3), std::optional<int>(3));

  // 400 ms ticks for 130 seconds, the first 0.1 s after the choice: two
  // refreshes, each on the first tick after 60 seconds have passed since the
  // request before (the second may fall on the tick exactly 60 s later,
  // where the comparison of date-times is down to rounding).
  std::vector<double> sent_at;
  for (int tick = 0; tick < 325; ++tick) {
    // Tick t falls at 0.1 + 0.4t seconds: tick 150 at 60.1 is the first past 60 seconds, and the
    // next refresh is due on tick 300 at 120.1, or at 120.5 if rounding rejects the exact 60.
    const double seconds = 0.1 + 0.4 * tick;
    clock.Set(start + seconds / 86400.0);
    if (const auto index = refresh.TimerTick(3)) {
      EXPECT_EQ(*index, 3);
      sent_at.push_back(seconds);
    }
  }
  ASSERT_EQ(sent_at.size(), 2u);
  EXPECT_NEAR(sent_at[0], 60.1, 1e-9);
  // A gap of 60.0 or 60.4 seconds passes, since the tolerance of 0.21 around 60.2 covers both.
  EXPECT_NEAR(sent_at[1] - sent_at[0], 60.2, 0.21);
}

TEST(StrategyRefreshTest, SixtySecondsMustHavePassedStrictly) {
  ManualClock clock(At(10, 0, 0));
  StrategyRefresh refresh(clock);
  refresh.ChooserChanged(0);
  clock.Set(At(10, 0, 59));
  EXPECT_EQ(refresh.TimerTick(0), std::nullopt);
  // A fifth of a second past the minute makes the gap strictly above 60 seconds without resting on
  // rounding.
  clock.Set(At(10, 1, 0) + 0.2 / 86400.0);
  EXPECT_EQ(refresh.TimerTick(0), std::optional<int>(0));
  EXPECT_EQ(refresh.last_request_time(), clock.Now());
  EXPECT_EQ(refresh.TimerTick(0), std::nullopt) << "the time was reset by the refresh";
}

TEST(StrategyRefreshTest, RefreshesOnlyBeforeSixteenForty) {
  struct Case {
    DateTime now;
    bool sends;
  };
  const Case cases[] = {
      {At(9, 0, 0), true},
      {At(16, 39, 59), true},
      {At(16, 40, 0), false},
      {At(16, 40, 1), false},
      {At(23, 59, 59), false},
      {At(0, 0, 0, 5), true},  // past midnight it runs again
      {At(0, 0, 30, 5), true},
  };
  for (const Case& c : cases) {
    // The choice is made 61 seconds before each case's time, so only the time-of-day rule decides
    // whether the tick sends.
    ManualClock clock(c.now - 61.0 / 86400.0);
    StrategyRefresh refresh(clock);
    refresh.ChooserChanged(1);
    clock.Set(c.now);
    EXPECT_EQ(refresh.TimerTick(1).has_value(), c.sends) << FormatTimeColons(c.now);
  }
}

TEST(StrategyRefreshTest, AfterSixteenFortyOnlyTheMembersChoiceSends) {
  ManualClock clock(At(16, 38, 30));
  StrategyRefresh refresh(clock);
  refresh.ChooserChanged(2);
  clock.Set(At(16, 39, 59));
  EXPECT_EQ(refresh.TimerTick(2), std::optional<int>(2));
  const DateTime last = refresh.last_request_time();

  for (const DateTime now : {At(16, 41, 0), At(16, 45, 0), At(16, 59, 59)}) {
    clock.Set(now);
    EXPECT_EQ(refresh.TimerTick(2), std::nullopt) << FormatTimeColons(now);
  }
  EXPECT_EQ(refresh.last_request_time(), last) << "a check that sends nothing keeps the time";

  // The member chooses at 17:00: one request at once, no refresh after it.
  clock.Set(At(17, 0, 0));
  EXPECT_EQ(refresh.ChooserChanged(5), std::optional<int>(5));
  int refreshes = 0;
  // Ten minutes of one-second ticks after 17:00 confirm that the timer stays silent after 16:40.
  for (int second = 1; second <= 600; ++second) {
    clock.Set(At(17, 0, 0) + second / 86400.0);
    refreshes += refresh.TimerTick(5).has_value();
  }
  EXPECT_EQ(refreshes, 0);
}

TEST(StrategyRefreshTest, WithNoItemChosenTheCheckResetsTheTimeAndSendsNothing) {
  ManualClock clock(At(11, 0, 0));
  StrategyRefresh refresh(clock);
  EXPECT_EQ(refresh.ChooserChanged(-1), std::nullopt);
  EXPECT_EQ(refresh.last_request_time(), At(11, 0, 0));

  clock.Set(At(11, 1, 1));
  EXPECT_EQ(refresh.TimerTick(-1), std::nullopt);
  EXPECT_EQ(refresh.last_request_time(), At(11, 1, 1)) << "the check ran and reset the time";

  // Chosen again 39 seconds after that reset: no refresh yet, one 61 seconds after it.
  clock.Set(At(11, 1, 40));
  EXPECT_EQ(refresh.TimerTick(4), std::nullopt);
  clock.Set(At(11, 2, 2));
  EXPECT_EQ(refresh.TimerTick(4), std::optional<int>(4));
}

TEST(StrategyRefreshTest, StartUpCountsAsTheFirstRequestTime) {
  ManualClock clock(At(9, 30, 0));
  StrategyRefresh refresh(clock);
  EXPECT_EQ(refresh.last_request_time(), At(9, 30, 0));
  clock.Set(At(9, 30, 30));
  EXPECT_EQ(refresh.TimerTick(0), std::nullopt);
  clock.Set(At(9, 31, 1));
  EXPECT_EQ(refresh.TimerTick(0), std::optional<int>(0));
}

}  // namespace
}  // namespace pex
