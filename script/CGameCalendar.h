#pragma once
// The game's fixed calendar: weekdays, month lengths and holidays of its one year. The story may
// count on past December (1232 becomes 1301): such a month is a month of the next round of the
// year, so 13 is January again. The date itself keeps counting and never goes backwards; the
// month is folded into 1..12 only to read the tables and to draw the date.

class CGameCalendar {
 public:
  // 0 Sunday .. 6 Saturday for a date written month * 100 + day. The days run on across the
  // year's end: the year has 366 days, so each round starts two weekdays later.
  static int WeekdayOf(int date);
  [[nodiscard]] static bool IsHoliday(int month, int day);
  // Days of the month; month 0 (and below) has none.
  static int MonthLength(int month);
  // A day past its month's end moves into the next month (once per call), counting on past
  // December (1232 -> 1301); any other date comes back unchanged.
  static int NormaliseDate(int date);
  // Months past December folded back into 1..12; other months as they are.
  static int MonthOfYear(int month);
};
