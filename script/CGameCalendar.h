#pragma once
// The game's fixed calendar: weekdays, month lengths and holidays of its one year. The year
// repeats: a month past December (a date the script counted on from 1231) is that month of the
// next round, so month 13 is January, 14 February and so on.

class CGameCalendar {
 public:
  // 0 Sunday .. 6 Saturday for a date written month * 100 + day.
  static int WeekdayOf(int date);
  [[nodiscard]] static bool IsHoliday(int month, int day);
  // Days of the month; month 0 (and below) has none.
  static int MonthLength(int month);
  // A day past its month's end moves into the next month (once per call); past December the
  // date rolls round into January (1232 -> 101).
  static int NormaliseDate(int date);
  // Months past December folded back into 1..12; other months as they are.
  static int MonthOfYear(int month);
};
