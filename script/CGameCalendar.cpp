#include "script/CGameCalendar.h"

#include <climits>

namespace {
constexpr int kMonths = 12;
constexpr int kFirstWeekday[kMonths + 1] = {0, 6, 2, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
constexpr int kMonthLength[kMonths + 1] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kHolidays[][2] = {{1, 1},  {1, 10}, {2, 11}, {3, 20}, {4, 29},  {5, 3},   {5, 4},  {5, 5},
                                {7, 20}, {9, 15}, {9, 23}, {10, 9}, {11, 3}, {11, 23}, {12, 23}};
}  // namespace

int CGameCalendar::MonthOfYear(int month) { return month > kMonths ? (month - 1) % kMonths + 1 : month; }

int CGameCalendar::WeekdayOf(int date) {
  const int month = date / 100, day = date % 100;
  // Month 0 (and the nonsense below it) starts on a Sunday.
  const int first = month > 0 ? kFirstWeekday[MonthOfYear(month)] : 0;
  // Each round of the year before this one moves its weekdays on by 366 mod 7 = 2.
  const int rounds = month > kMonths ? (month - 1) / kMonths : 0;
  const int w = (first + day - 1 + 2 * rounds) % 7;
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
  const int month = date / 100, day = date % 100;
  const int length = MonthLength(month);
  if (day <= length) return date;
  // A date so far on that the next month cannot be written stays as it is.
  const long long next = (static_cast<long long>(month) + 1) * 100 + (day - length);
  return next <= INT_MAX ? static_cast<int>(next) : date;
}
