// The game's calendar: weekdays, holidays and month ends of its one year.
#include <gtest/gtest.h>

#include "script/CGameCalendar.h"

namespace {

TEST(GameCalendar, WeekdaysHolidaysAndMonthEnds) {
  EXPECT_EQ(CGameCalendar::WeekdayOf(101), 6);
  EXPECT_EQ(CGameCalendar::WeekdayOf(301), 3);
  EXPECT_EQ(CGameCalendar::WeekdayOf(1231), 0);
  EXPECT_TRUE(CGameCalendar::IsHoliday(5, 4));
  EXPECT_FALSE(CGameCalendar::IsHoliday(12, 24));
  EXPECT_EQ(CGameCalendar::NormaliseDate(1232), 1301);
  EXPECT_EQ(CGameCalendar::NormaliseDate(1301), 1301);  // past the table: left alone
  EXPECT_EQ(CGameCalendar::NormaliseDate(190), 259);    // one month per call
  EXPECT_GE(CGameCalendar::WeekdayOf(1305), 0);
}

}  // namespace
