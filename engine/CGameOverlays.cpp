// Frame steps 5 to 7: the game's overlays over the finished frame (the scene-back button, the
// calendar plate and the menu corner), the message wait cursor and the game's own mouse pointer.
// Each keeps what lies under it in a sprite entry, so the next frame puts the scene back instead
// of redrawing it.
#include <algorithm>

#include "engine/CGame.h"
#include "engine/CInputState.h"
#include "engine/CSpriteList.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"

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

CPicture* CGame::OverlayPicture(int which) {
  if (which < 0 || which >= kOverlayPictureCount) return nullptr;
  if (!m_overlayPictures[which]) m_overlayPictures[which] = GetSystemPicture(kPictureNames[which]);
  return m_overlayPictures[which];
}

void CEngine::DrawSprite(int sprite, CPicture* picture, int x, int y, int sx, int sy, int w, int h) {
  if (!picture) return;
  m_sprites->Place(sprite, x, y);
  picture->Draw(x, y, sx, sy, w, h, 1);
  CBackBuffer::AddDirtyRect(x, y, w, h);
}

void CGame::DrawMenuCorner() {
  DrawSprite(kSpriteBase1, OverlayPicture(kPicMenuBase1), kBase1X, kBase1Y, 0, 0, kBase1W, kBase1H);
  DrawSprite(kSpriteBase3, OverlayPicture(kPicMenuBase3), kBase3X, kBase3Y, 0, 0, kBase3W, kBase3H);
  DrawSprite(kSpriteBase2, OverlayPicture(kPicMenuBase2), kBase2X, kBase2Y, 0, 0, kBase2W, kBase2H);
}

void CGame::DrawOverlays() {
  if (m_sceneButtonRedraw) {
    if (m_replaying) {
      DrawMenuCorner();
      if (CPicture* button = OverlayPicture(kPicSceneBack)) {
        button->Draw(kButtonX, kButtonY, m_sceneButtonHover ? kButtonSize : 0, 0, kButtonSize, kButtonSize, 1);
        CBackBuffer::AddDirtyRect(kButtonX, kButtonY, kButtonSize, kButtonSize);
      }
    }
    m_sceneButtonHover = 0;
    m_sceneButtonRedraw = 0;
  }

  if (m_calendarRedraw && !IsEffectBusy()) {
    m_sprites->Place(kSpriteCalendar, kCalendarX, kCalendarY);
    CBackBuffer::AddDirtyRect(kCalendarX, kCalendarY, kCalendarW, kCalendarH);
    const int date = m_dateVar >= 0 ? GetVar(m_dateVar) : 101;
    const int month = std::clamp(date / 100, 1, 12), day = std::clamp(date % 100, 1, 31);
    const int weekday = std::clamp(WeekdayOf(date), 0, 6);
    if (CPicture* p = OverlayPicture(kPicCldMonth)) p->Draw(kCalendarX, kCalendarY, (month - 1) * 60, 0, 60, 36, 1);
    if (CPicture* p = OverlayPicture(kPicCldDay)) p->Draw(68, 13, (day - 1) * 35, 0, 35, 33, 1);
    if (CPicture* p = OverlayPicture(kPicCldWeek)) p->Draw(105, 28, weekday * 43, 0, 43, 21, 1);
  }
  m_calendarRedraw = 0;

  if (m_menuRedraw) {
    if (!IsEffectBusy() && !IsOptionOff()) {
      DrawMenuCorner();
      if (CPicture* button = OverlayPicture(kPicMenuButton)) {
        button->Draw(kButtonX, kButtonY, m_menuHover ? kButtonSize : 0, 0, kButtonSize, kButtonSize, 1);
        CBackBuffer::AddDirtyRect(kButtonX, kButtonY, kButtonSize, kButtonSize);
      }
    }
    m_menuHover = 0;
    m_menuRedraw = 0;
  }
}

void CGame::DrawWaitCursor() {
  if (!m_waitCursorRequest) return;
  m_waitCursorRequest = 0;
  CPicture* cursor = OverlayPicture(GetSetting(kSettingAutoMessage) ? kPicMesCur2 : kPicMesCur);
  if (!cursor) return;
  const int f = m_waitCursorFrame;
  const int t = f < 10 ? f : 20 - f;
  m_sprites->Place(kSpriteCursor, m_waitCursorX, m_waitCursorY);
  cursor->DrawKeyedFaded(m_waitCursorX, m_waitCursorY, 0, 0, kCursorW, kCursorH, 60 + 3 * t);
  CBackBuffer::AddDirtyRect(m_waitCursorX, m_waitCursorY, kCursorW, kCursorH);
}

void CGame::DrawPointer() {
  CPicture* pointer = OverlayPicture(kPicMouse);
  // Without its picture the player keeps the system pointer.
  if (!pointer || !pointer->IsLoaded()) return;
  const int x = m_input->X(), y = m_input->Y();
  if (x < 0 || x > m_screenWidth - 1 || y < 0 || y > m_screenHeight - 1) return;
  DrawSprite(kSpritePointer, pointer, x, y, 0, 0, kPointerSize, kPointerSize);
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

int CGame::HitMenuButton(int x, int y) {
  m_menuHover = 0;
  // On the message and choice screens the script can take the menu away.
  const bool storyScreen = m_currentMode == kModePrintMessage || m_currentMode == kModeSelectMessage;
  if (storyScreen && (IsOptionOff() || m_messageHidden)) return 0;
  if (!OnButton(OverlayPicture(kPicMenuButton), x, y)) return 0;
  m_menuHover = 1;
  return 1;
}

int CGame::HitSceneButton(int x, int y) {
  m_sceneButtonHover = 0;
  if (m_messageHidden || !OnButton(OverlayPicture(kPicSceneBack), x, y)) return 0;
  m_sceneButtonHover = 1;
  return 1;
}
