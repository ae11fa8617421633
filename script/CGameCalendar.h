#pragma once
// The game's fixed calendar: weekdays, month lengths and holidays of its one year.

class CGameCalendar {
 public:
  // 0 Sunday .. 6 Saturday for a date written month * 100 + day.
  static int WeekdayOf(int date);
  [[nodiscard]] static bool IsHoliday(int month, int day);
  static int MonthLength(int month);
  // A day past its month's end moves into the next month (once per call).
  static int NormaliseDate(int date);
};
