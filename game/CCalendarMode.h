#pragma once
// Mode 30, "PrintCalendar": the page of the calendar shown when a new day begins. The date (and
// the days left, when the story counts them) fades in, the remaining days' digits appear one
// after the other, the page stays a moment and fades out; then the script runs on. A click cuts
// the current stage short.
#include <string>

#include "screens/CMode.h"

class CCalendarMode : public CMode {
 public:
  static constexpr int kLastStage = 4;  // black, waiting for the script to move on
  // Remaining days beyond two digits show as 99.
  static constexpr int kMaxDaysShown = 99;

  explicit CCalendarMode(const SScreenServices& services);

  // The date (month * 100 + day) and the remaining days (-1: not shown) of the next visit.
  void SetDate(int date, int daysLeft);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;

  int Stage() const { return m_stage; }
  int Frame() const { return m_frame; }
  int Date() const { return m_date; }
  int DaysLeft() const { return m_daysLeft; }

 private:
  CPicture* Picture(const char* name) const;
  // The remaining days' digits over the page: the tens at tensLevel, the ones at onesLevel;
  // a level of 0 or less leaves that digit out, 100 draws it at full strength.
  void DrawDigits(int tensLevel, int onesLevel);

  CStoryControl& m_story;
  COverlayControl& m_overlays;
  CSystemPictures* m_pictures;
  CPicture* m_digits = nullptr;
  std::string m_background = "sys\\days_bg";
  int m_date = 101;
  int m_daysLeft = -1;
  int m_stage = 0;
  int m_frame = 0;
};
