/*
 * Setup ties the button to a sheet of frames and an optional background, then Reset makes the
 * current and previous frames differ so the first Draw paints. Each Poll first saves the last
 * frame and hover, then picks this frame's frame from the style, a running blink, or hover and
 * normal, and starts the blink on a press. Draw repaints only when that frame changed, unless
 * forced, and reads the frame's place in the sheet through FrameSource.
 */
#include "screens/CButton.h"

#include "platform/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

void CButton::Setup(CPicture* sheet, CPicture* background, int x, int y, int width, int height, int sourceX,
                    int sourceY, bool keyed, bool vertical, int hitFrame) {
  m_picture = sheet;
  m_background = background;
  m_x = x, m_y = y, m_width = width, m_height = height;
  m_sourceX = sourceX, m_sourceY = sourceY;
  m_keyed = keyed;
  m_vertical = vertical;
  m_hitFrame = hitFrame;
  Reset();
}

void CButton::Reset() {
  // -2 and -1 differ, so the next unforced Draw paints.
  m_previousFrame = -2;
  m_currentFrame = -1;
  m_blinkCountdown = 0;
  m_hover = m_hoverBefore = 0;
}

void CButton::FrameSource(int frame, int& sx, int& sy) const {
  // Frames sit side by side, or one above the other when vertical: sourceX 88, width 42, frame 2
  // gives sx 88 + 84 = 172.
  sx = m_sourceX + (m_vertical ? 0 : frame * m_width);
  sy = m_sourceY + (m_vertical ? frame * m_height : 0);
}

bool CButton::HitTest(int px, int py) const {
  if (!m_enabled || m_style != kStyleNormal) return false;
  const int rx = px - m_x, ry = py - m_y;
  if (rx < 0 || rx >= m_width || ry < 0 || ry >= m_height) return false;
  // Without keying, a hit frame or a sheet, the whole rectangle counts as a hit.
  if (!m_keyed || m_hitFrame < 0 || !m_picture) return true;
  int sx, sy;
  FrameSource(m_hitFrame, sx, sy);
  // Opaque pixels differ from the sheet's key (its top-left pixel or mask byte).
  return m_picture->PixelDiffers(sx + rx, sy + ry, 0, 0);
}

ButtonResult CButton::Poll(const CInputState* input) {
  // Saved before any early return, so Draw can tell whether this poll changed the frame.
  m_previousFrame = m_currentFrame;
  m_hoverBefore = m_hover;
  if (!m_enabled) return kButtonNothing;
  if (m_style == kStyleGrey) {
    m_currentFrame = m_greyFrame;
    return kButtonNothing;
  }
  if (m_style == kStyleRed) {
    m_currentFrame = m_redFrame;
    return kButtonNothing;
  }
  // Input is ignored while blinking. With a length of 8 the countdown shows frame A at 8, B at 7,
  // and so on; it answers kButtonBlinking for 8 down to 2 and 0 on the last poll.
  if (m_blinkCountdown > 0) {
    const int before = m_blinkCountdown--;
    m_currentFrame = (before & 1) ? m_blinkB : m_blinkA;
    return before >= 2 ? kButtonBlinking : 0u;
  }
  if (input) {
    m_hover = HitTest(input->X(), input->Y()) ? 1 : 0;
    // The right button counts anywhere on the screen, with no hover check.
    if ((input->WentDown(0) && m_hover) || (m_rightClickToo && input->WentDown(1))) {
      m_blinkCountdown = m_blinkLength;
      // The frame is not changed on the press poll; the blink frames start with the next poll.
      return kButtonPressed;
    }
  }
  m_currentFrame = m_hover ? m_hoverFrame : m_normalFrame;
  return kButtonNothing;
}

void CButton::Draw(bool force, int dx, int dy, int frame) {
  if (!m_enabled || !m_picture) return;
  if (!force && m_currentFrame == m_previousFrame) return;
  const int x = m_x + dx, y = m_y + dy;
  CBackBuffer::AddDirtyRect(x, y, m_width, m_height);
  // The background is copied from the button's own place, while the button is drawn at the moved
  // place.
  if (m_background) m_background->Draw(x, y, m_x, m_y, m_width, m_height, 0);
  int f = frame == -1 ? m_currentFrame : frame;
  int sx, sy;
  if (m_style == kStyleGrey || m_style == kStyleRed) {
    // A negative style frame -1-k shows frame k in that style.
    const int k = f < 0 ? -1 - f : f;
    FrameSource(k, sx, sy);
    if (m_style == kStyleGrey)
      m_picture->DrawGrey(x, y, sx, sy, m_width, m_height, m_keyed);
    else
      m_picture->DrawRed(x, y, sx, sy, m_width, m_height, m_keyed);
    return;
  }
  if (f < 0) {
    // Only a blink frame may be negative: -1-k is frame k drawn tinted.
    if (f != m_blinkA && f != m_blinkB) return;
    FrameSource(-1 - f, sx, sy);
    m_picture->DrawTinted(x, y, sx, sy, m_width, m_height, m_keyed, m_tintR, m_tintG, m_tintB);
    return;
  }
  FrameSource(f, sx, sy);
  m_picture->Draw(x, y, sx, sy, m_width, m_height, m_keyed);
}
