/*
 * Shows the date page between scenes. OnEnter draws the month, the day and the days-left labels
 * onto the background and captures the result into the work picture; Compute then moves through
 * the stages by frame count or a click, and Draw renders each stage. Stage 0 fades the page in,
 * stage 1 brings in the days-left digits (tens first), stage 2 holds the page, stage 3 fades it
 * out, and the last stage stays black after control goes back to the script. The date from SetDate
 * is read when OnEnter composes the page.
 */
#include "game/CCalendarMode.h"

#include <algorithm>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "screens/COverlayControl.h"
#include "screens/CStoryControl.h"
#include "script/CGameCalendar.h"

namespace {
// Frames of stages 0..3: fade in, the digits appear, the page stays, fade out.
constexpr int kStageLength[CCalendarMode::kLastStage] = {10, 20, 30, 10};

constexpr int kMonthX = 172, kMonthY = 193, kMonthW = 215, kMonthH = 123;
constexpr int kDayX = 401, kDayY = 193, kDayW = 170, kDayH = 124, kDaysPerRow = 7, kDayFrames = 31;
constexpr int kNokori1X = 312, kNokori1Y = 342, kNokori1W = 54, kNokori2X = 482, kNokori2Y = 342, kNokori2W = 30,
              kNokoriH = 40;
constexpr int kDigitW = 46, kDigitH = 52, kDigitY = 332, kTensX = 372, kOnesX = 420, kSingleX = 396;

// Clamps a fade level into 1..99.
int FadeLevel(int level) { return std::clamp(level, 1, 99); }
}  // namespace

CCalendarMode::CCalendarMode(const SScreenServices& services)
    : CMode(services), m_story(*services.story), m_overlays(*services.overlays), m_pictures(services.pictures) {
  m_modeNumber = kModePrintCalendar;
  ReadSettings("PrintCalendar", 8);
  GetString(m_background, "filenameBG");
}

CPicture* CCalendarMode::Picture(const char* name) const { return m_pictures ? m_pictures->Get(name) : nullptr; }

void CCalendarMode::SetDate(int date, int daysLeft) {
  m_date = date;
  // A negative count means no days-left is shown; larger counts are capped at kMaxDaysShown.
  m_daysLeft = daysLeft < 0 ? -1 : std::min(daysLeft, kMaxDaysShown);
}

void CCalendarMode::OnEnter() {
  CBackBuffer::ClearScreen(0, 0, 0);
  if (m_workPicture && m_workPicture->Load(m_background.c_str())) m_workPicture->DrawAt(0, 0, 0);
  // Months past December show as the calendar counts them (13 is January); a month or day
  // outside the sheets is left off the page rather than cut from beside them.
  const int month = CGameCalendar::MonthOfYear(m_date / 100), day = m_date % 100;
  if (month >= 1 && month <= 12)
    if (CPicture* months = Picture("ta_days_month"))
      months->Draw(kMonthX, kMonthY, kMonthW * (month - 1), 0, kMonthW, kMonthH, 1);
  if (day >= 1 && day <= kDayFrames)
    if (CPicture* days = Picture("ta_days_day")) {
      const int d = day - 1;
      // The day sheet has 7 frames to a row: day 10 gives d 9, which is column 2, row 1, so the
      // source is (340, 124).
      days->Draw(kDayX, kDayY, kDayW * (d % kDaysPerRow), kDayH * (d / kDaysPerRow), kDayW, kDayH, 1);
    }
  if (m_daysLeft >= 0) {
    if (CPicture* p = Picture("ta_days_nokori1")) p->Draw(kNokori1X, kNokori1Y, 0, 0, kNokori1W, kNokoriH, 1);
    if (CPicture* p = Picture("ta_days_nokori2")) p->Draw(kNokori2X, kNokori2Y, 0, 0, kNokori2W, kNokoriH, 1);
  }
  if (m_workPicture) m_workPicture->CaptureScreen();
  m_digits = Picture("ta_days_day2");
  m_stage = 0;
  m_frame = 0;
  CBackBuffer::RequestFullRedraw();
}

int CCalendarMode::Compute() {
  // The last stage has no length: it stays black until the script opens the next screen.
  if (m_stage >= kLastStage) return -1;
  ++m_frame;
  // A click cuts the current stage short.
  if (m_frame < kStageLength[m_stage] && !ButtonWentDown(0)) return -1;
  m_frame = 0;
  // Leaving stage 1 bakes the digits into the page at full strength.
  if (m_stage == 1) {
    // The page keeps the digits from here on.
    if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
    DrawDigits(100, 100);
    if (m_workPicture) m_workPicture->CaptureScreen();
  }
  ++m_stage;
  // Without a days-left count the digit stage is skipped.
  if (m_stage == 1 && m_daysLeft < 0) m_stage = 2;
  if (m_stage == kLastStage) m_story.SetScriptRunning(true);
  CBackBuffer::RequestFullRedraw();
  return -1;
}

void CCalendarMode::DrawDigits(int tensLevel, int onesLevel) {
  if (!m_digits || m_daysLeft < 0) return;
  // 7 is drawn as a single digit at x 396; 23 draws 2 at x 372 and 3 at x 420.
  const int tens = m_daysLeft / 10, ones = m_daysLeft % 10;
  auto digit = [&](int x, int n, int level) {
    if (level <= 0) return;
    if (level >= 100)
      m_digits->Draw(x, kDigitY, kDigitW * n, 0, kDigitW, kDigitH, 1);
    else
      m_digits->DrawKeyedFaded(x, kDigitY, kDigitW * n, 0, kDigitW, kDigitH, FadeLevel(level));
  };
  if (tens > 0) digit(kTensX, tens, tensLevel);
  digit(tens > 0 ? kOnesX : kSingleX, ones, onesLevel);
}

void CCalendarMode::Draw() {
  m_overlays.SetCalendarRedraw(true);
  m_overlays.SetMenuRedraw(true);
  switch (m_stage) {
    case 0:
    case 3: {
      // Stage 0 at frame 5 draws at level 50; stage 3 at frame 5 draws at level 50 on its way
      // down.
      const int level = m_stage == 0 ? m_frame * 100 / kStageLength[0] : (kStageLength[3] - m_frame) * 100 / kStageLength[3];
      CBackBuffer::ClearScreen(0, 0, 0);
      if (m_workPicture) m_workPicture->DrawFaded(0, 0, 0, 0, m_workPicture->Width(), m_workPicture->Height(), FadeLevel(level));
      CBackBuffer::RequestFullRedraw();
      break;
    }
    case 1: {
      if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
      // The level climbs 0..190 over 20 frames. The tens fade in first, capped at 99, and the ones
      // start once it passes 100: frame 15 gives level 150, so the tens are at 99 and the ones at
      // 50.
      const int level = m_frame * 200 / kStageLength[1];
      DrawDigits(std::min(level, 99), std::min(level - 100, 99));
      CBackBuffer::RequestFullRedraw();
      break;
    }
    case 2:
      // The page is unchanged in this stage, so it is redrawn only on a full frame.
      if (CBackBuffer::IsFullRedraw() && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
      break;
    default:
      if (CBackBuffer::IsFullRedraw()) CBackBuffer::ClearScreen(0, 0, 0);
      break;
  }
}
