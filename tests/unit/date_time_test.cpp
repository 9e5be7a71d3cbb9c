#include "core/date_time.h"

#include <gtest/gtest.h>

#include <limits>

namespace pex {
namespace {

// Encoded while the program's globals are initialised, before main: the
// epoch must already be there (AddressSanitizer's initialisation-order check
// once found it computed at start-up, in whatever order the files came).
const DateTime kEncodedAtStartUp = EncodeDateTime({2000, 1, 1, 12, 0, 0, 0});

TEST(DateTimeTest, DaysCountFromTheEndOf1899) {
  struct Case {
    CivilTime civil;
    double value;
  };
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1899, 12, 31, 0, 0, 0, 0}, 1.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 1, 1, 0, 0, 0, 0}, 36526.0},
      {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
      {{2026, 12, 12, 6, 0, 0, 0}, 46368.25},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.civil), c.value);
    const CivilTime back = DecodeDateTime(c.value);
    EXPECT_EQ(back.year, c.civil.year);
    EXPECT_EQ(back.month, c.civil.month);
    EXPECT_EQ(back.day, c.civil.day);
    EXPECT_EQ(back.hour, c.civil.hour);
  }
}

TEST(DateTimeTest, DateTimesEncodedBeforeMainAreRight) {
  EXPECT_DOUBLE_EQ(kEncodedAtStartUp, 36526.5);
}

TEST(DateTimeTest, TimeTexts) {
  const DateTime t = EncodeDateTime({2026, 12, 12, 9, 5, 7, 0});
  EXPECT_EQ(FormatTimeColons(t), "09:05:07");
  EXPECT_EQ(FormatTimeDigits(t), "090507");
  EXPECT_EQ(FormatTimeDigits(EncodeDateTime({2026, 12, 12, 16, 39, 59, 0})), "163959");
  EXPECT_EQ(FormatTimeDigits(EncodeDateTime({2026, 12, 12, 23, 59, 59, 999})), "235959");
  // 999.6 ms before midnight rounds to the next day's 00:00:00.
  EXPECT_EQ(FormatTimeDigits(EncodeDateTime({2026, 12, 12, 0, 0, 0, 0}) - 0.0004 / 86400),
            "000000");
}

TEST(DateTimeTest, ValuesOutsideTheYearsOneTo9999DecodeAsTheStartingPoint) {
  // The last and first moments that still decode.
  const CivilTime last = DecodeDateTime(EncodeDateTime({9999, 12, 31, 23, 59, 59, 0}));
  EXPECT_EQ(last.year, 9999);
  EXPECT_EQ(last.second, 59);
  const CivilTime first = DecodeDateTime(EncodeDateTime({1, 1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(first.year, 1);
  EXPECT_EQ(first.second, 1);
  // Beyond them, and not-a-number, the starting point 1899-12-30 00:00: no
  // value may overflow the day arithmetic.
  for (double t : {EncodeDateTime({10000, 1, 1, 0, 0, 0, 0}), EncodeDateTime({0, 12, 31, 12, 0, 0, 0}),
                   1e300, -1e300, 9.3e18, -9.3e18, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    const CivilTime c = DecodeDateTime(t);
    EXPECT_EQ(c.year, 1899) << t;
    EXPECT_EQ(c.month, 12) << t;
    EXPECT_EQ(c.day, 30) << t;
    EXPECT_EQ(FormatTimeColons(t), "00:00:00") << t;
  }
}

TEST(DateTimeTest, IntervalsAreComparedInSeconds) {
  ManualClock clock(EncodeDateTime({2026, 12, 12, 10, 0, 0, 0}));
  const DateTime start = clock.Now();
  clock.AdvanceSeconds(59.99);
  EXPECT_FALSE(MoreThanSecondsBetween(start, clock.Now(), 60));
  clock.AdvanceSeconds(0.02);
  EXPECT_TRUE(MoreThanSecondsBetween(start, clock.Now(), 60));
  EXPECT_FALSE(MoreThanSecondsBetween(clock.Now(), start, 60));
}

TEST(DateTimeTest, SystemClockIsTheLocalDateOfToday) {
  const CivilTime now = DecodeDateTime(SystemClock().Now());
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
}

}  // namespace
}  // namespace pex
