#include "script/CGameCalendar.h"

namespace {
constexpr int kFirstWeekday[13] = {0, 6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
constexpr int kMonthLength[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kHolidays[][2] = {{1, 1},  {1, 10}, {2, 11}, {3, 20}, {4, 29},  {5, 3},   {5, 4},  {5, 5},
                                {7, 20}, {9, 15}, {9, 23}, {10, 9}, {11, 3}, {11, 23}, {12, 23}};
}  // namespace

int CGameCalendar::WeekdayOf(int date) {
  const int month = date / 100, day = date % 100;
  // Months the tables do not cover (past December after normalising) start on a Sunday.
  const int first = (month >= 0 && month <= 12) ? kFirstWeekday[month] : 0;
  const int w = (first + day - 1) % 7;
  return w < 0 ? w + 7 : w;
}

bool CGameCalendar::IsHoliday(int month, int day) {
  for (const auto& h : kHolidays)
    if (h[0] == month && h[1] == day) return true;
  return false;
}

int CGameCalendar::MonthLength(int month) { return (month >= 0 && month <= 12) ? kMonthLength[month] : 0; }

int CGameCalendar::NormaliseDate(int date) {
  const int month = date / 100, day = date % 100;
  // Months past the table (after December) are left alone rather than stepped on forever.
  if (month < 0 || month > 12) return date;
  const int length = MonthLength(month);
  if (day > length) return (month + 1) * 100 + (day - length);
  return date;
}
