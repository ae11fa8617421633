#include "script/CGameCalendar.h"

namespace {
constexpr int kMonths = 12;
constexpr int kFirstWeekday[kMonths + 1] = {0, 6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
constexpr int kMonthLength[kMonths + 1] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kHolidays[][2] = {{1, 1},  {1, 10}, {2, 11}, {3, 20}, {4, 29},  {5, 3},   {5, 4},  {5, 5},
                                {7, 20}, {9, 15}, {9, 23}, {10, 9}, {11, 3}, {11, 23}, {12, 23}};
}  // namespace

int CGameCalendar::MonthOfYear(int month) { return month > kMonths ? (month - 1) % kMonths + 1 : month; }

int CGameCalendar::WeekdayOf(int date) {
  const int month = MonthOfYear(date / 100), day = date % 100;
  // Month 0 (and the nonsense below it) starts on a Sunday.
  const int first = month >= 0 ? kFirstWeekday[month] : 0;
  const int w = (first + day - 1) % 7;
  return w < 0 ? w + 7 : w;
}

bool CGameCalendar::IsHoliday(int month, int day) {
  month = MonthOfYear(month);
  for (const auto& h : kHolidays)
    if (h[0] == month && h[1] == day) return true;
  return false;
}

int CGameCalendar::MonthLength(int month) {
  month = MonthOfYear(month);
  return month >= 0 ? kMonthLength[month] : 0;
}

int CGameCalendar::NormaliseDate(int date) {
  const int month = MonthOfYear(date / 100), day = date % 100;
  const int length = MonthLength(month);
  if (day > length) return MonthOfYear(month + 1) * 100 + (day - length);
  // A date written past December comes back as the same day of its month in the year.
  return month * 100 + day;
}
