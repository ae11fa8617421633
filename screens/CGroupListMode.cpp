/*
 * Base of the eleven-cell group screens. OnEnter paints the background with every percentage and
 * captures the result into the work picture, so each later frame can restore a cell by copying it
 * back and add the cursor picture over it. Compute maps the pointer to a cell; a click on a cell,
 * or a press of back, stores a target and starts a countdown. When the countdown runs out, the
 * subclass's OpenGroup answers for a cell, or the extras mode for back. While a target is pending,
 * no other input is read.
 */
#include "screens/CGroupListMode.h"

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "platform/CInputState.h"
#include "platform/Geometry.h"
#include "screens/CBackButton.h"
#include "screens/CKeyFocus.h"
#include "screens/CSoundControl.h"

namespace {
constexpr int kPercentSign = 12;
constexpr int kTotalX = 688, kTotalY = 25, kTotalSignX = 736;
constexpr int kBackX = 687, kBackY = 524, kBackWidth = 55, kBackHeight = 38;
}  // namespace

CGroupListMode::CGroupListMode(const SScreenServices& services, int mode, const char* background)
    : CMode(services),
      m_galleries(services.galleries),
      m_sound(*services.sound),
      m_backButton(services.backButton),
      m_background(background),
      m_digits(services.pictures ? services.pictures->Get("ta_font_cgm1") : nullptr, 16, 22, 3, 16, false, true,
               false) {
  m_modeNumber = mode;
}

int CGroupListMode::CellAt(int x, int y) {
  for (int g = 0; g < kGroups; ++g)
    if (SRect{CellX(g), CellY(g), kCellSize, kCellSize}.Contains(x, y)) return g;
  return -1;
}

bool CGroupListMode::ListFocusTargets(FocusTargets& out) {
  for (int g = 0; g < kGroups; ++g) out.push_back(RectTarget(SRect{CellX(g), CellY(g), kCellSize, kCellSize}, g));
  CKeyFocus::AddBack(out, m_backButton, 100);
  return true;
}

void CGroupListMode::OnEnter() {
  if (m_backButton) m_backButton->Reset();
  if (m_workPicture) m_workPicture->Load(m_background.c_str());
  if (m_workPicture2) m_workPicture2->Load("sys\\ta_cgm_cur");
  m_hovered = m_hoveredBefore = m_target = -1;
  // The percentages are drawn once over the background; the frames copy cells back from it.
  if (m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  if (m_galleries) {
    for (int g = 0; g < kGroups; ++g) {
      m_digits.PrintNumber(CellX(g) + 42, CellY(g) + 95, GroupPercent(g));
      m_digits.PrintGlyph(CellX(g) + 90, CellY(g) + 95, kPercentSign);
    }
    m_digits.PrintNumber(kTotalX, kTotalY, TotalPercent());
    m_digits.PrintGlyph(kTotalSignX, kTotalY, kPercentSign);
  }
  // After the capture the printed percentages belong to the work picture, so the cell and
  // back-button copies in Draw and DrawCell restore them along with the background.
  if (m_workPicture) m_workPicture->CaptureScreen();
  CBackBuffer::RequestFullRedraw();
  OnOpened();
}

int CGroupListMode::Compute() {
  if (m_target != -1) {
    // Post-decrement: starting from kCountdown 8, the values 8 down to 2 each hold the screen for
    // a frame. The call that finds 1 leaves 0 and opens the target, eight calls after the click.
    if (m_countdown-- >= 2) return -1;
    const int target = m_target;
    m_target = -1;
    // -2 is the back press recorded below; any other value is a group index.
    return target == -2 ? kModeExtras : OpenGroup(target);
  }
  const ButtonResult r = m_backButton ? m_backButton->Poll(m_input) : kButtonNothing;
  if (IsButtonPress(r)) {
    // A press of back blinks through the same countdown as a cell; an activation, checked next,
    // leaves at once.
    m_target = -2;
    m_countdown = kCountdown;
    m_sound.PlaySystemSoundMapped(1);
    return -1;
  }
  if (IsButtonActivation(r)) return kModeExtras;
  // Any other button state, such as hover, takes the frame, so cells do not react while the back
  // button is busy.
  if (r != kButtonNothing) return -1;
  m_hoveredBefore = m_hovered;
  m_hovered = m_input ? CellAt(m_input->X(), m_input->Y()) : -1;
  if (m_hovered >= 0 && ButtonWentDown(0)) {
    m_target = m_hovered;
    m_countdown = kCountdown;
    m_sound.PlaySystemSoundMapped(3);
  }
  return -1;
}

void CGroupListMode::DrawCell(int group) {
  if (group < 0 || group >= kGroups) return;
  const int x = CellX(group), y = CellY(group);
  if (m_workPicture) m_workPicture->Draw(x, y, x, y, kCellSize, kCellSize, 0);
  // The hovered cell is lit only while nothing is chosen. A chosen cell is lit on even countdown
  // values, so it blinks on alternate frames during the wait.
  const bool lit = (group == m_hovered && m_target == -1) || (group == m_target && m_countdown % 2 == 0);
  if (lit && m_workPicture2) m_workPicture2->DrawAdditive(x, y, 0, 0, kCellSize, kCellSize);
  CBackBuffer::AddDirtyRect(x, y, kCellSize, kCellSize);
}

void CGroupListMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  if (m_backButton) {
    // The button is keyed: its old frame must not show through the new one.
    if (m_workPicture) m_workPicture->Draw(kBackX, kBackY, kBackX, kBackY, kBackWidth, kBackHeight, 0);
    m_backButton->Draw(true);
    CBackBuffer::AddDirtyRect(kBackX, kBackY, kBackWidth, kBackHeight);
  }
  if (full) {
    for (int g = 0; g < kGroups; ++g) DrawCell(g);
    return;
  }
  // A partial frame repaints the cell the pointer left (to clear its light), the one it entered,
  // and the chosen one if it is neither. DrawCell ignores -1 and -2.
  DrawCell(m_hoveredBefore);
  if (m_hovered != m_hoveredBefore) DrawCell(m_hovered);
  if (m_target != m_hovered && m_target != m_hoveredBefore) DrawCell(m_target);
}
