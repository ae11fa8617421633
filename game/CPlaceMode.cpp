/*
 * Shows the town map and lets the player pick a place. OnEnter reads each place's two script
 * variables and loads the character pictures. It then composes the whole map (background, boxes,
 * roads, buttons, characters) on the screen once and captures it into the work picture. From then
 * on, Draw only copies from that capture: it restores the box the cursor left and draws the cursor
 * on the hovered box, or, once a place is chosen, repaints everything with the zoom on top.
 * Compute drives this through m_hover, m_chosen and m_countdown; at the end of the countdown it
 * writes the choice variable and lets the script run.
 */
#include "game/CPlaceMode.h"

#include <algorithm>
#include <cstdio>

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/CTextCodec.h"
#include "screens/COverlayControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "script/CVariableStore.h"

namespace {

enum EDirection { kUp, kDown, kLeft, kRight };

// One straight piece of a road, in pixels along one axis.
struct SSegment {
  EDirection direction;
  int length;
};

// Each place's box on the map and the road drawn from its box to the edge of its part of town.
struct SPlaceLayout {
  int x, y;
  int startX, startY;  // where the road leaves the box, from its corner
  SSegment road[3];
  // How many entries of road are used: 2 or 3 in the table.
  int segments;
};

// Indexed by place number minus one. For place 1 the road starts at (65+145, 61+111) = (210, 172),
// runs down 10 pixels to row 182, then left 210 pixels to x = 0.
constexpr SPlaceLayout kLayout[CPlaceMode::kPlaces] = {
    {65, 61, 145, 111, {{kDown, 10}, {kLeft, 210}}, 2},
    {123, 482, 128, 0, {{kUp, 12}, {kLeft, 148}}, 2},
    {352, 7, 16, 109, {{kDown, 16}, {kLeft, 37}, {kUp, 112}}, 3},
    {592, 92, 151, 14, {{kRight, 22}, {kDown, 117}}, 2},
    {293, 324, 122, 111, {{kDown, 22}, {kRight, 51}}, 2},
    {303, 180, 139, 0, {{kUp, 12}, {kLeft, 149}}, 2},
    {12, 243, 124, 110, {{kDown, 17}, {kLeft, 98}}, 2},
    {512, 486, 126, 0, {{kUp, 8}, {kRight, 83}, {kDown, 51}}, 3},
    {518, 296, 23, 110, {{kDown, 16}, {kRight, 180}}, 2},
    {345, 470, 119, 111, {{kDown, 11}, {kLeft, 96}}, 2},
};

// The button sheet holds one 124x102 button per place, stacked; the character pictures 116x66,
// of which the zoom takes the left 110.
constexpr int kButtonW = 124, kButtonH = 102, kButtonDX = 23, kButtonDY = 4;
// The negative kCharacterDX puts the character picture 25 pixels left of its box's corner.
constexpr int kCharacterW = 116, kCharacterH = 66, kCharacterDX = -25, kCharacterDY = 40, kZoomCharacterW = 110;
constexpr int kBoxBackgroundLevel = 50, kCursorLevel = 30;

}  // namespace

// Place names come from the settings keys placeName1..placeName10; a key that is missing leaves
// the numbered default. Each place's two variables are then looked up by that name plus a suffix,
// so a renamed place needs variables of the new name.
CPlaceMode::CPlaceMode(const SScreenServices& services, CVariableStore& variables)
    : CMode(services),
      m_story(*services.story),
      m_sound(*services.sound),
      m_overlays(*services.overlays),
      m_pictures(services.pictures),
      m_variables(variables),
      m_menuKeys(services, kModeSelectPlace) {
  m_modeNumber = kModeSelectPlace;
  ReadSettings("SelectPlace", 32);
  GetString(m_background, "filenameBG");
  // The suffixes are converted to Shift-JIS so they join the names, which are kept in that
  // encoding.
  const std::string shownSuffix = SjisFromUtf8("登場"), buttonSuffix = SjisFromUtf8("ボタン");
  for (int i = 0; i < kPlaces; ++i) {
    SPlace& place = m_places[i];
    char key[32];
    std::snprintf(key, sizeof key, "placeName%d", i + 1);
    place.name = SjisFromUtf8("場所" + std::to_string(i + 1));
    GetString(place.name, key);
    place.characterVariable = m_variables.Find((place.name + shownSuffix).c_str());
    place.buttonVariable = m_variables.Find((place.name + buttonSuffix).c_str());
    place.picture = std::make_unique<CPicture>();
  }
  m_choiceVariable = m_variables.Find(SjisFromUtf8("場所選択番号").c_str());
}

CPlaceMode::~CPlaceMode() = default;

CPicture* CPlaceMode::Picture(const char* name) const { return m_pictures ? m_pictures->Get(name) : nullptr; }

// A place is on the map when its button variable read nonzero on entry; it is selectable only if
// its character is also above 0.
bool CPlaceMode::IsShown(int place) const { return ValidPlace(place) && Place(place).button != 0; }
bool CPlaceMode::IsSelectable(int place) const { return IsShown(place) && Place(place).character > 0; }
int CPlaceMode::Character(int place) const { return ValidPlace(place) ? Place(place).character : -1; }
int CPlaceMode::ButtonVariable(int place) const { return ValidPlace(place) ? Place(place).buttonVariable : -1; }
int CPlaceMode::CharacterVariable(int place) const { return ValidPlace(place) ? Place(place).characterVariable : -1; }

// A static empty string lets an invalid number still get a reference back.
const std::string& CPlaceMode::PlaceName(int place) const {
  static const std::string none;
  return ValidPlace(place) ? Place(place).name : none;
}

// Only selectable places count, so the pointer passes over greyed boxes. Each box is half-open: x
// from box.x to box.x + 152 inclusive.
int CPlaceMode::PlaceAt(int x, int y) const {
  for (int p = 1; p <= kPlaces; ++p) {
    const SPlaceLayout& box = kLayout[p - 1];
    if (IsSelectable(p) && x >= box.x && x < box.x + kBoxW && y >= box.y && y < box.y + kBoxH) return p;
  }
  return -1;
}

void CPlaceMode::OnEnter() {
  CBackBuffer::ClearScreen(0, 0, 0);
  // The background is loaded into the work picture and drawn at the origin; the boxes are drawn
  // over it.
  if (m_workPicture && m_workPicture->Load(m_background.c_str())) m_workPicture->DrawAt(0, 0, 0);
  for (int p = 1; p <= kPlaces; ++p) {
    SPlace& place = m_places[p - 1];
    // Stored reads 0 for a name var.txt lacks (number -1), so such a place stays off the map.
    place.button = m_variables.Stored(place.buttonVariable);
    // A place off the map gets character -1 without its character variable being read.
    place.character = place.button != 0 ? m_variables.Stored(place.characterVariable) : -1;
    place.hasPicture = false;
    if (place.character > 0) {
      // A character without a picture can still be visited; it just is not shown.
      char name[48];
      std::snprintf(name, sizeof name, "sys\\ta_idou_chr%d", place.character);
      place.hasPicture = place.picture->Load(name);
    }
  }
  CPicture* boxBackground = Picture("ta_idou_btnbg");
  m_buttons = Picture("ta_idou_bt");
  m_cursor = Picture("ta_idou_cur");
  for (int p = 1; p <= kPlaces; ++p) {
    if (!IsShown(p)) continue;
    const SPlaceLayout& box = kLayout[p - 1];
    const SPlace& place = Place(p);
    if (boxBackground) boxBackground->DrawKeyedFaded(box.x, box.y, 0, 0, kBoxW, kBoxH, kBoxBackgroundLevel);
    DrawConnector(p);
    if (m_buttons) {
      // Buttons are stacked on the sheet, so place 3's button starts at row 2 * 102 = 204.
      const int sy = kButtonH * (p - 1);
      // A place on the map with nobody there gets its button greyed and no character.
      if (place.character > 0)
        m_buttons->Draw(box.x + kButtonDX, box.y + kButtonDY, 0, sy, kButtonW, kButtonH, 1);
      else
        m_buttons->DrawGrey(box.x + kButtonDX, box.y + kButtonDY, 0, sy, kButtonW, kButtonH, 1);
    }
    if (place.character > 0 && place.hasPicture)
      place.picture->Draw(box.x + kCharacterDX, box.y + kCharacterDY, 0, 0, kCharacterW, kCharacterH, 1);
  }
  // The finished map is captured from the screen; Draw, RestoreBox and the zoom all copy from this
  // capture from now on.
  if (m_workPicture) m_workPicture->CaptureScreen();
  // m_drawnHover of -1 makes the first Draw show the cursor whenever the pointer is already over a
  // place.
  m_hover = m_drawnHover = -1;
  m_chosen = -1;
  m_countdown = 0;
  m_done = false;
  CBackBuffer::RequestFullRedraw();
}

void CPlaceMode::DrawConnector(int place) const {
  const SPlaceLayout& box = kLayout[place - 1];
  // A shadow two pixels down and right, then the road in white.
  for (const int shift : {2, 0}) {
    const int colour = shift ? 0 : 255;
    // Each segment starts where the last one ended. Up and left runs end at the current point
    // inclusive, and down and right runs start there.
    int x = box.x + box.startX + shift, y = box.y + box.startY + shift;
    for (int s = 0; s < box.segments; ++s) {
      const int n = box.road[s].length;
      switch (box.road[s].direction) {
        case kUp:
          CBackBuffer::FillScreenRect(x, y - n + 1, 1, n, colour, colour, colour);
          y -= n;
          break;
        case kDown:
          CBackBuffer::FillScreenRect(x, y, 1, n, colour, colour, colour);
          y += n;
          break;
        case kLeft:
          CBackBuffer::FillScreenRect(x - n + 1, y, n, 1, colour, colour, colour);
          x -= n;
          break;
        case kRight:
          CBackBuffer::FillScreenRect(x, y, n, 1, colour, colour, colour);
          x += n;
          break;
      }
    }
  }
}

int CPlaceMode::Compute() {
  // Without an input source the pointer counts as (0, 0).
  const int x = m_input ? m_input->X() : 0, y = m_input ? m_input->Y() : 0;
  if (m_chosen < 0) {
    m_hover = PlaceAt(x, y);
    if (ButtonWentDown(0)) {
      if (m_hover > 0) {
        m_sound.PlaySystemSoundMapped(0);
        m_chosen = m_hover;
        m_countdown = kZoomFrames;
        return -1;
      }
      // A click outside every selectable box can still hit the corner menu button.
      return m_menuKeys.PollMenuButton(x, y);
    }
    m_overlays.HitMenuButton(x, y);  // only for its look under the pointer
    // Keys are only polled in frames without a click.
    return m_menuKeys.PollKeys();
  }
  // After the choice is written, each frame returns -1 and changes nothing more.
  if (m_done) return -1;
  // A second click ends the zoom at once.
  m_countdown = ButtonWentDown(0) ? 0 : std::max(m_countdown - 1, 0);
  if (m_countdown == 0) {
    // The script sees the place number 1..10.
    m_variables.Set(m_choiceVariable, m_chosen);
    m_story.SetScriptRunning(true);
    m_done = true;
  }
  return -1;
}

void CPlaceMode::RestoreBox(int place) const {
  if (!ValidPlace(place) || !m_workPicture) return;
  const SPlaceLayout& box = kLayout[place - 1];
  // The copy starts one pixel up and left of the box, which is where the cursor is drawn. An
  // invalid place such as -1 is ignored, so the first restore does nothing.
  m_workPicture->Draw(box.x - 1, box.y - 1, box.x - 1, box.y - 1, kBoxW, kBoxH, 0);
  CBackBuffer::AddDirtyRect(box.x - 1, box.y - 1, kBoxW, kBoxH);
}

void CPlaceMode::DrawCursor(int place) const {
  if (!ValidPlace(place)) return;
  const SPlaceLayout& box = kLayout[place - 1];
  if (m_cursor) m_cursor->DrawKeyedFaded(box.x - 1, box.y - 1, 0, 0, kBoxW, kBoxH, kCursorLevel);
  CBackBuffer::AddDirtyRect(box.x - 1, box.y - 1, kBoxW, kBoxH);
}

// Each edge of the button and the character runs linearly from its spot on the map at b = 0 to a
// fixed spot at b = 100.
void CPlaceMode::DrawZoom() const {
  const SPlaceLayout& box = kLayout[m_chosen - 1];
  const SPlace& place = Place(m_chosen);
  const int x = box.x, y = box.y;
  // b runs 0..100 over the zoom; the pictures fade as they grow.
  const int b = 100 - 5 * m_countdown, level = std::clamp(100 - b, 1, 99);
  if (m_buttons) {
    // For a box at x = 65 and b = 50, the left edge is 65 + 23 + (209 - 65) * 50 / 100 = 160.
    const int left = x + kButtonDX + (209 - x) * b / 100, top = y + kButtonDY + (84 - y) * b / 100;
    const int right = x + (581 - x) * b / 100 + 147, bottom = y + 106 + (496 - y - 106) * b / 100;
    m_buttons->DrawScaled(left, top, right - left, bottom - top, 0, kButtonH * (m_chosen - 1), kButtonW, kButtonH, level, 1);
  }
  if (place.character > 0 && place.hasPicture) {
    // The character's left edge moves from x - 25 to 0 at b = 100.
    const int left = x + kCharacterDX - b * (x + kCharacterDX) / 100, top = y + kCharacterDY + (196 - y) * b / 100;
    const int right = x + (355 - x) * b / 100 + 85, bottom = y + 106 + (500 - y - 106) * b / 100;
    place.picture->DrawScaled(left, top, right - left, bottom - top, 0, 0, kZoomCharacterW, kCharacterH, level, 1);
  }
}

void CPlaceMode::Draw() {
  m_overlays.SetCalendarRedraw(true);
  m_overlays.SetMenuRedraw(true);
  // The scaled pictures change size every frame, so the whole captured map is repainted under them
  // each time.
  if (m_chosen > 0) {
    CBackBuffer::RequestFullRedraw();
    if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
    DrawZoom();
    return;
  }
  // After a full redraw the cursor is gone from the screen, so m_drawnHover is reset and the
  // cursor is drawn again.
  if (CBackBuffer::IsFullRedraw()) {
    if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
    m_drawnHover = -1;
  }
  if (m_hover == m_drawnHover) return;
  // The old box is restored before the new cursor is drawn, so the restore cannot wipe out the new
  // cursor.
  RestoreBox(m_drawnHover);
  DrawCursor(m_hover);
  m_drawnHover = m_hover;
}
