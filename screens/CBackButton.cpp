/*
 * Wraps one picture button so that a press is reported once and then shows as a flicker. After the
 * first kButtonPressed, Poll keeps returning the button's top state byte, with activations given
 * as 0, while Draw alternates between the plain and hover frames on each call. Setup must run
 * first; until then Poll reports only nothing.
 */
#include "screens/CBackButton.h"

#include "platform/CPlatform.h"

void CBackButton::Setup(CPicture* sheet, int x, int y, int width, int height, bool keyed, CPicture* background,
                        bool vertical, int hoverFrame) {
  m_button.Setup(sheet, background, x, y, width, height, 0, 0, keyed, vertical, -1);
  m_button.SetRightClickToo(true);
  m_button.SetFrames(0, hoverFrame);
  m_hoverFrame = hoverFrame;
  m_ready = true;
  Reset();
}

void CBackButton::Reset() {
  m_pressed = false;
  m_blinkPhase = 0;
  m_drawnFrame = -1;
  m_button.Reset();
}

ButtonResult CBackButton::Poll(const CInputState* input) {
  if (!m_ready) {
    DebugOutput("Error in CBackButton::Poll()");
    return kButtonNothing;
  }
  const ButtonResult r = m_button.Poll(input);
  if (m_pressed) return IsButtonActivation(r) ? 0u : (r & 0xFF000000u);
  if (r == kButtonPressed) {
    m_pressed = true;
    m_blinkPhase = 0;
    return kButtonPressed;
  }
  return kButtonNothing;
}

void CBackButton::Draw(bool force) {
  int frame;
  if (m_pressed) {
    m_blinkPhase ^= 1;
    frame = m_blinkPhase ? m_hoverFrame : 0;
  } else {
    frame = m_button.IsHovered() ? m_hoverFrame : 0;
  }
  // Skips redrawing an unchanged frame unless forced; Reset sets -1 so the next draw always
  // happens.
  if (!force && frame == m_drawnFrame) return;
  m_drawnFrame = frame;
  m_button.Draw(true, 0, 0, frame);
}
