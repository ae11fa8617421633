// The game's calendar: weekdays, holidays and month ends of its one year, and how dates run on
// past December into the next round of it.
#include <gtest/gtest.h>

#include <climits>

#include "script/CGameCalendar.h"

namespace {

TEST(GameCalendar, Weekdays) {
  struct {
    int date, weekday;
  } const cases[] = {
      {101, 6}, {301, 3}, {1231, 0}, {229, 2}, {1001, 0}, {5, 4},  // month 0 starts on a Sunday
      // Past December the days run on: the year has 366 days, so each round starts two
      // weekdays later (the Sunday 12/31 is followed by a Monday).
      {1301, 1}, {1232, 1}, {1305, 5}, {1401, 4}, {2401, 0}, {2512, 0},
      {-5, 1},  // nonsense stays a weekday
  };
  for (const auto& c : cases) EXPECT_EQ(CGameCalendar::WeekdayOf(c.date), c.weekday) << c.date;
}

TEST(GameCalendar, Holidays) {
  struct {
    int month, day;
    bool holiday;
  } const cases[] = {{5, 4, true}, {12, 24, false}, {1, 1, true}, {12, 23, true}, {13, 10, true}, {0, 1, false}};
  for (const auto& c : cases) EXPECT_EQ(CGameCalendar::IsHoliday(c.month, c.day), c.holiday) << c.month << "/" << c.day;
}

TEST(GameCalendar, NormalisingStepsOneMonthAndCountsOnPastDecember) {
  struct {
    int date, normalised;
  } const cases[] = {
      {230, 301},   {229, 229},   {431, 501},   {1131, 1201}, {5, 105},   {270, 341},  // one step only
      // The month keeps counting, so a date never goes backwards; a valid date stays as it is.
      {1231, 1231}, {1232, 1301}, {1301, 1301}, {1331, 1331}, {1340, 1409}, {1430, 1501},
      {2431, 2431}, {2432, 2501}, {-105, -105}, {INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(CGameCalendar::NormaliseDate(c.date), c.normalised) << c.date;
  EXPECT_EQ(CGameCalendar::MonthLength(13), 31);
  EXPECT_EQ(CGameCalendar::MonthLength(0), 0);
  EXPECT_EQ(CGameCalendar::MonthLength(-3), 0);
}

}  // namespace
