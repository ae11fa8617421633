// The game's calendar: weekdays, holidays and month ends of its one year, and how dates past
// December roll round into the next January.
#include <gtest/gtest.h>

#include "script/CGameCalendar.h"

namespace {

TEST(GameCalendar, Weekdays) {
  struct {
    int date, weekday;
  } const cases[] = {
      {101, 6}, {301, 3}, {1231, 0}, {229, 2}, {1001, 0}, {5, 4},  // month 0 starts on a Sunday
      {1301, 6}, {1305, 3}, {2512, 3},                             // past December: as January
      {-5, 1},                                                     // nonsense stays a weekday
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

TEST(GameCalendar, NormalisingStepsOneMonthAndRollsPastDecember) {
  struct {
    int date, normalised;
  } const cases[] = {
      {230, 301},  {229, 229},   {431, 501},  {1131, 1201}, {5, 105},   {270, 341},  // one step only
      {1231, 1231}, {1232, 101}, {1301, 101}, {1340, 209},  {2431, 1231}, {-105, -105},
  };
  for (const auto& c : cases) EXPECT_EQ(CGameCalendar::NormaliseDate(c.date), c.normalised) << c.date;
  EXPECT_EQ(CGameCalendar::MonthLength(13), 31);
  EXPECT_EQ(CGameCalendar::MonthLength(0), 0);
  EXPECT_EQ(CGameCalendar::MonthLength(-3), 0);
}

}  // namespace
