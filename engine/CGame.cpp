#include "engine/CGame.h"

#include <cstddef>
#include <cstdint>

#include "config/ModeNumbers.h"
#include "engine/CModeTable.h"
#include "engine/CSpriteList.h"
#include "engine/CStage.h"
#include "game/CBattleMode.h"
#include "game/CBreedingMode.h"
#include "game/CCalendarMode.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CPlatform.h"
#include "platform/CTextCodec.h"
#include "platform/Geometry.h"
#include "save/CSettings.h"
#include "script/CGameCalendar.h"
#include "script/CScriptRunner.h"
#include "script/CVariableStore.h"

// Each overlay keeps what lies under it in a sprite entry, so the next frame puts the scene back
// instead of redrawing it.

namespace {
// Positions and sizes of the menu corner; the buttons lie inside the area of "ta_menubase2".
constexpr int kBase1X = 654, kBase1Y = 0, kBase1W = 72, kBase1H = 7;
constexpr int kBase3X = 790, kBase3Y = 79, kBase3W = 10, kBase3H = 47;
constexpr int kBase2X = 726, kBase2Y = 0, kBase2W = 74, kBase2H = 79;
constexpr int kButtonX = 732, kButtonY = 11, kButtonSize = 54;
constexpr int kCalendarX = 7, kCalendarY = 13, kCalendarW = 144, kCalendarH = 36;
constexpr int kCursorW = 55, kCursorH = 53;
constexpr int kPointerSize = 32;

// Sprite entries made by the game.
enum Sprite { kSpritePointer = 0, kSpriteCursor = 2, kSpriteBase2 = 8, kSpriteBase3 = 9, kSpriteBase1 = 10, kSpriteCalendar = 12 };

const char* const kPictureNames[] = {"ta_mouse",         "ta_menubase1", "ta_menubase3", "ta_menubase2",
                                     "ta_menubtn",       "ta_sceneback_btn", "ta_cld_month", "ta_cld_day",
                                     "ta_cld_week",      "ta_mes_cur",   "ta_mes_cur2"};
}  // namespace

CGame::CGame(const SParts& parts) : m_parts(parts) {
  CSpriteList& sprites = m_parts.stage.Sprites();
  sprites.Create(kSpritePointer, kPointerSize, kPointerSize);
  sprites.Create(kSpriteCursor, kCursorW, kCursorH);
  sprites.Create(kSpriteBase2, kBase2W, kBase2H);
  sprites.Create(kSpriteBase3, kBase3W, kBase3H);
  sprites.Create(kSpriteBase1, kBase1W, kBase1H);
  sprites.Create(kSpriteCalendar, kCalendarW, kCalendarH);
}

void CGame::SetGameVariables(int easyMode, int daysLeft, int showDaysLeft, int optionOff) {
  // A new game reads the flag after clearing the story's variables; kept among them it is always 0.
  if (CVariableStore::IsStoryVariable(easyMode))
    DebugOutputf("%s is variable %d, which a new game clears: every new game starts the breeding table on its "
                 "normal half (keep the flag below 100 or in 200..299)",
                 SJ("イージーモードフラグ"), easyMode);
  m_easyModeVar = easyMode;
  m_daysLeftVar = daysLeft;
  m_showDaysLeftVar = showDaysLeft;
  m_optionOffVar = optionOff;
}

bool CGame::IsOptionOff() const { return m_optionOffVar >= 0 && m_parts.variables.Get(m_optionOffVar) != 0; }

void CGame::SetOptionOff(bool off) {
  // The variable holds the opposite of the option being off.
  if (m_optionOffVar >= 0) m_parts.variables.Set(m_optionOffVar, off ? 0 : 1);
}

void CGame::ShowWaitCursor(int x, int y, int frame) {
  m_waitCursorRequest = true;
  m_waitCursorX = x;
  m_waitCursorY = y;
  m_waitCursorFrame = frame;
}

CPicture* CGame::Picture(int which) {
  if (which < 0 || which >= kOverlayPictureCount) return nullptr;
  if (!m_pictures[which] && m_parts.pictures) m_pictures[which] = m_parts.pictures->Get(kPictureNames[which]);
  return m_pictures[which];
}

void CGame::DrawMenuCorner() {
  m_parts.stage.DrawSprite(kSpriteBase1, Picture(kPicMenuBase1), kBase1X, kBase1Y, 0, 0, kBase1W, kBase1H);
  m_parts.stage.DrawSprite(kSpriteBase3, Picture(kPicMenuBase3), kBase3X, kBase3Y, 0, 0, kBase3W, kBase3H);
  m_parts.stage.DrawSprite(kSpriteBase2, Picture(kPicMenuBase2), kBase2X, kBase2Y, 0, 0, kBase2W, kBase2H);
}

// The menu corner with a button in it, in its second frame while the pointer is over it.
void CGame::DrawCornerButton(int picture, bool hover) {
  DrawMenuCorner();
  if (CPicture* button = Picture(picture)) {
    button->Draw(kButtonX, kButtonY, hover ? kButtonSize : 0, 0, kButtonSize, kButtonSize, 1);
    CBackBuffer::AddDirtyRect(kButtonX, kButtonY, kButtonSize, kButtonSize);
  }
}

void CGame::DrawOverlays() {
  if (m_sceneButtonRedraw) {
    if (m_parts.runner.IsReplaying()) DrawCornerButton(kPicSceneBack, m_sceneButtonHover);
    m_sceneButtonHover = false;
    m_sceneButtonRedraw = false;
  }

  if (m_calendarRedraw && !m_parts.stage.IsEffectBusy()) {
    m_parts.stage.Sprites().Place(kSpriteCalendar, kCalendarX, kCalendarY);
    CBackBuffer::AddDirtyRect(kCalendarX, kCalendarY, kCalendarW, kCalendarH);
    const int date = m_parts.variables.DateVariable() >= 0 ? m_parts.variables.Date() : 101;
    // As on the calendar page: a month past December is drawn as the month of its round (13 is
    // January), and a month or day outside the sheets is left off.
    const int month = CGameCalendar::MonthOfYear(date / 100), day = date % 100;
    const int weekday = CGameCalendar::WeekdayOf(date);
    if (month >= 1 && month <= 12)
      if (CPicture* p = Picture(kPicCldMonth)) p->Draw(kCalendarX, kCalendarY, (month - 1) * 60, 0, 60, 36, 1);
    if (day >= 1 && day <= 31)
      if (CPicture* p = Picture(kPicCldDay)) p->Draw(68, 13, (day - 1) * 35, 0, 35, 33, 1);
    if (CPicture* p = Picture(kPicCldWeek)) p->Draw(105, 28, weekday * 43, 0, 43, 21, 1);
  }
  m_calendarRedraw = false;

  if (m_menuRedraw) {
    if (!m_parts.stage.IsEffectBusy() && !IsOptionOff()) DrawCornerButton(kPicMenuButton, m_menuHover);
    m_menuHover = false;
    m_menuRedraw = false;
  }
}

void CGame::DrawWaitCursor() {
  if (!m_waitCursorRequest) return;
  m_waitCursorRequest = false;
  CPicture* cursor = Picture(m_parts.settings.Get(ESetting::kAutoMessage) ? kPicMesCur2 : kPicMesCur);
  if (!cursor) return;
  const int f = m_waitCursorFrame;
  const int t = f < 10 ? f : 20 - f;
  m_parts.stage.Sprites().Place(kSpriteCursor, m_waitCursorX, m_waitCursorY);
  cursor->DrawKeyedFaded(m_waitCursorX, m_waitCursorY, 0, 0, kCursorW, kCursorH, 60 + 3 * t);
  CBackBuffer::AddDirtyRect(m_waitCursorX, m_waitCursorY, kCursorW, kCursorH);
}

void CGame::DrawPointer() {
  CPicture* pointer = Picture(kPicMouse);
  // Without its picture the player keeps the system pointer.
  if (!pointer || !pointer->IsLoaded()) return;
  const int x = m_parts.input.X(), y = m_parts.input.Y();
  if (x < 0 || x > kScreenWidth - 1 || y < 0 || y > kScreenHeight - 1) return;
  m_parts.stage.DrawSprite(kSpritePointer, pointer, x, y, 0, 0, kPointerSize, kPointerSize);
  if (!m_ownPointer) {
    m_ownPointer = true;
    Platform().SetSystemCursorVisible(false);
  }
}

// Whether (x, y) lies on an opaque pixel of the button's first frame at the button's place.
bool CGame::OnButton(CPicture* picture, int x, int y) {
  if (!picture || !picture->IsLoaded()) return false;
  const int bx = x - kButtonX, by = y - kButtonY;
  if (bx < 0 || by < 0 || bx >= kButtonSize || by >= kButtonSize || bx >= picture->Width() || by >= picture->Height())
    return false;
  const std::size_t at = static_cast<std::size_t>(by) * picture->Width() + bx;
  if (const std::uint8_t* mask = picture->Mask()) return mask[at] != 0;
  if (const std::uint32_t* pixels = picture->Pixels()) return pixels[at] != pixels[0];
  if (const std::uint8_t* indices = picture->Indices()) return indices[at] != indices[0];
  return false;
}

bool CGame::HitMenuButton(int x, int y) {
  m_menuHover = false;
  // On the message and choice screens the script can take the menu away.
  const int current = m_parts.modes.Current();
  const bool storyScreen = current == kModePrintMessage || current == kModeSelectMessage;
  if (storyScreen && (IsOptionOff() || m_parts.stage.IsMessageFrameHidden())) return false;
  if (!OnButton(Picture(kPicMenuButton), x, y)) return false;
  m_menuHover = true;
  return true;
}

bool CGame::HitSceneButton(int x, int y) {
  m_sceneButtonHover = false;
  if (m_parts.stage.IsMessageFrameHidden() || !OnButton(Picture(kPicSceneBack), x, y)) return false;
  m_sceneButtonHover = true;
  return true;
}

// --- The game screens ----------------------------------------------------------------------------

void CGame::SetGameScreens(CCalendarMode* calendar, CBreedingMode* breeding, CBattleMode* battle) {
  m_calendar = calendar;
  m_breeding = breeding;
  m_battle = battle;
}

void CGame::PrepareGameScreen(int screen) {
  if (screen == kModePrintCalendar) PrepareCalendar();
  if (screen == kModeBreeding && m_breeding) m_breeding->PrepareBreeding();
  if (screen == kModeBattle && m_battle) m_battle->PrepareBattle();
}

void CGame::PrepareCalendar() {
  if (!m_calendar) return;
  const CVariableStore& vars = m_parts.variables;
  const bool showDaysLeft = m_showDaysLeftVar >= 0 && vars.Get(m_showDaysLeftVar) != 0;
  const int daysLeft = showDaysLeft && m_daysLeftVar >= 0 ? vars.Get(m_daysLeftVar) : -1;
  m_calendar->SetDate(vars.Date(), daysLeft);
}

bool CGame::IsEasyMode() const { return m_easyModeVar >= 0 && m_parts.variables.Get(m_easyModeVar) != 0; }

void CGame::ResetGameScreens(bool easy) {
  if (m_breeding) m_breeding->ResetBreeding(easy);
}
