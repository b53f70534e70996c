#include <gtest/gtest.h>

#include "Clock.h"
#include "DateTime.h"
#include "support/RelojFijo.h"
#include "support/TestDay.h"

using marvek::DateTime;

TEST(DateTime, PartsRoundTripAcrossCenturies) {
  for (int year : {1899, 1900, 1980, 2000, 2024, 2100}) {
    const DateTime d = DateTime::FromParts(year, 2, 28, 23, 59, 58, 7);
    EXPECT_EQ(d.Year(), year);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 28);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 58);
    EXPECT_EQ(d.Millisecond(), 7);
    EXPECT_EQ(d.AddDays(1).Month(), marvek::IsLeapYear(year) ? 2 : 3);
  }
}

TEST(DateTime, InvalidPartsAreRejected) {
  EXPECT_FALSE(DateTime::TryFromParts(2025, 2, 29));
  EXPECT_TRUE(DateTime::TryFromParts(2024, 2, 29));
  EXPECT_FALSE(DateTime::TryFromParts(2025, 13, 1));
  EXPECT_FALSE(DateTime::TryFromParts(2025, 1, 1, 24));
  EXPECT_THROW(DateTime::FromParts(2025, 4, 31), std::invalid_argument);
}

TEST(DateTime, WeekdaysAndFormatting) {
  const DateTime d = DateTime::FromParts(2026, 12, 18, 9, 5, 3);  // a Friday
  EXPECT_EQ(d.DayOfWeek(), 6);
  EXPECT_EQ(d.DayOfTheWeek(), 5);
  EXPECT_EQ(DateTime::FromParts(1969, 12, 28).DayOfWeek(), 1);  // a Sunday before the epoch
  EXPECT_EQ(d.Format("yyyy/MM/dd HH:mm:ss"), "2026/12/18 09:05:03");
  EXPECT_EQ(d.Format("d/M/yy"), "18/12/26");
  EXPECT_EQ(DateTime::Parse("2026-12-18 09:05:03"), d);
  EXPECT_EQ(DateTime::FromParts(2024, 1, 31).AddMonths(1), DateTime::FromParts(2024, 2, 29));
}

TEST(DateTime, MinutesDropTheRemainder) {
  const DateTime a = DateTime::FromParts(2025, 1, 1, 9, 0, 0);
  EXPECT_EQ(marvek::MinutesBetween(a, a.AddSeconds(119)), 1);
  EXPECT_EQ(marvek::MinutesBetween(a.AddSeconds(119), a), -1);
}

TEST(Clock, CanBeFixedAndReset) {
  const DateTime fixed = DateTime::FromParts(2005, 3, 4, 5, 6, 7);
  marvek::SetClock(fixed);
  EXPECT_EQ(marvek::Now(), fixed);
  EXPECT_EQ(marvek::Today(), DateTime::FromParts(2005, 3, 4));
  marvek::ResetClock();
  EXPECT_GT(marvek::Now().Year(), 2020);
}

// A test that fixes the clock for a while goes on at the test moment after it, not on the real date.
TEST(Clock, AFixedMomentOfATestReturnsToTheTestMoment) {
  const DateTime fixed = DateTime::FromParts(2005, 3, 4, 5, 6, 7);
  {
    const marvek::test::RelojFijo reloj(fixed);
    EXPECT_EQ(marvek::Now(), fixed);
  }
  const long long since = marvek::MinutesBetween(marvek::test::TestMoment(), marvek::Now());
  EXPECT_GE(since, 0);
  EXPECT_LT(since, 60);
  EXPECT_TRUE(marvek::ClockIsSet());
}
