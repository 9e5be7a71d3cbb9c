/*
 * Tests ReconnectSchedule and FeedHealth. ReconnectSchedule gives delays that double from one
 * second up to a cap of thirty, scaled by up to twenty percent either way from an injected unit
 * random value. FeedHealth tracks when a feed was lost and when it came back, and produces a log
 * line and a status line for each. DateTime values count in days, so kSecond is one second as a
 * fraction of a day.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/date_time.h"
#include "model/connection/feed_health.h"
#include "model/connection/reconnect_schedule.h"

namespace pex {
namespace {

constexpr double kSecond = 1.0 / 86400.0;

TEST(ReconnectScheduleTest, BacksOffToThirtySecondsAndStaysThere) {
  ReconnectSchedule schedule([] { return 0.5; });  // no jitter at the middle
  std::vector<double> delays;
  for (int i = 0; i < 8; ++i) delays.push_back(schedule.NextDelaySeconds());
  EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 30, 30, 30}));
}

TEST(ReconnectScheduleTest, JitterStaysWithinTwentyPercent) {
  struct Case {
    double unit;
    double first;
    double sixth;
  };
  const Case cases[] = {{0.0, 0.8, 24.0}, {0.999999, 1.2, 36.0}, {0.25, 0.9, 27.0}};
  for (const Case& c : cases) {
    ReconnectSchedule schedule([&c] { return c.unit; });
    EXPECT_NEAR(schedule.NextDelaySeconds(), c.first, 1e-4) << c.unit;
    for (int i = 0; i < 4; ++i) schedule.NextDelaySeconds();
    EXPECT_NEAR(schedule.NextDelaySeconds(), c.sixth, 1e-4) << c.unit;
  }
  // The default generator, too, stays inside the bounds.
  ReconnectSchedule random;
  for (int i = 0; i < 200; ++i) {
    // attempts() is read before NextDelaySeconds, so it gives the base for the delay about to be
    // drawn.
    const double base = ReconnectSchedule::BaseDelaySeconds(random.attempts());
    const double delay = random.NextDelaySeconds();
    EXPECT_GE(delay, base * 0.8 - 1e-9);
    EXPECT_LE(delay, base * 1.2 + 1e-9);
  }
}

// Only RecordDelivered resets the schedule; attempts that deliver nothing keep doubling the delay.
TEST(ReconnectScheduleTest, StartsOverOnlyAfterAWholeRecord) {
  ReconnectSchedule schedule([] { return 0.5; });
  schedule.NextDelaySeconds();
  schedule.NextDelaySeconds();
  // A server that accepts and closes at once delivers nothing: no reset.
  EXPECT_EQ(schedule.NextDelaySeconds(), 4);
  schedule.RecordDelivered();
  EXPECT_EQ(schedule.NextDelaySeconds(), 1);
}

// Lost logs a line only on the first loss of an outage. StatusLine names the time of the last
// record and counts down to RetryAt: 0.5 seconds left shows as 1초, and a passed retry time shows
// as 0초. RecordArrived logs the outage length only while stale.
TEST(FeedHealthTest, StaleFromTheLossUntilTheFirstRecordWithOneLineEach) {
  FeedHealth health("시세 서버");
  const DateTime morning = EncodeDateTime({2026, 12, 14, 10, 31, 5, 0});
  EXPECT_FALSE(health.stale());
  EXPECT_EQ(health.StatusLine(morning), "");
  EXPECT_EQ(health.RecordArrived(morning), std::nullopt);  // live: nothing to log

  const DateTime lost_at = morning + 20 * kSecond;
  EXPECT_EQ(health.Lost(lost_at), std::optional<std::string>("  [10:31:25]  시세 서버 연결 끊김"));
  EXPECT_TRUE(health.stale());
  health.RetryAt(lost_at + 8 * kSecond);
  EXPECT_EQ(health.StatusLine(lost_at),
            "시세 서버 연결 끊김 · 10:31:05 이후 수신 없음 · 8초 후 다시 연결");
  EXPECT_EQ(health.StatusLine(lost_at + 7.5 * kSecond),
            "시세 서버 연결 끊김 · 10:31:05 이후 수신 없음 · 1초 후 다시 연결");
  EXPECT_EQ(health.StatusLine(lost_at + 9 * kSecond),
            "시세 서버 연결 끊김 · 10:31:05 이후 수신 없음 · 0초 후 다시 연결");
  // A failed attempt is no new outage.
  EXPECT_EQ(health.Lost(lost_at + 9 * kSecond), std::nullopt);

  const DateTime back_at = lost_at + 65 * kSecond;
  EXPECT_EQ(health.RecordArrived(back_at),
            std::optional<std::string>("  [10:32:30]  시세 서버 다시 연결 (끊긴 시간 1분 5초)"));
  EXPECT_FALSE(health.stale());
  EXPECT_EQ(health.StatusLine(back_at), "");
}

// With no record before the loss, the "since" time is the loss time, and without a RetryAt call
// the countdown part is left off.
TEST(FeedHealthTest, ALossBeforeAnyRecordCountsFromTheLoss) {
  FeedHealth health("전략 서버");
  const DateTime at = EncodeDateTime({2026, 12, 14, 9, 0, 0, 0});
  health.Lost(at);
  EXPECT_EQ(health.StatusLine(at), "전략 서버 연결 끊김 · 09:00:00 이후 수신 없음");
}

// Under a minute shows whole seconds, with 42.4 shown as 42; under an hour adds minutes; an hour
// or more shows hours and minutes only. A negative value shows 0초.
TEST(FeedHealthTest, OutagesAreWrittenInHoursMinutesAndSeconds) {
  const std::pair<double, std::string> cases[] = {
      {0, "0초"}, {42.4, "42초"}, {65, "1분 5초"}, {3600, "1시간 0분"}, {7380, "2시간 3분"}, {-3, "0초"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatOutage(seconds), text) << seconds;
}

}  // namespace
}  // namespace pex
