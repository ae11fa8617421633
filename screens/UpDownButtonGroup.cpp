/*
 * Runs two scroll arrows over a position 0 .. count - 1. Setup places both arrows and resets the
 * group, SetRange bounds the position, and each frame calls Poll then Draw. Poll steps both
 * animation counters, then either follows the arrow already started until it activates, moving the
 * position one step, or looks for a new press on a usable arrow or a wheel turn. An arrow is
 * usable, polled and drawn only while the position can still move its way. m_inProgress and
 * m_active carry a started press across polls until Reset clears them.
 */
#include "screens/UpDownButtonGroup.h"

#include <algorithm>

#include "platform/CInputState.h"
#include "platform/CPlatform.h"

UpDownButtonGroup::UpDownButtonGroup() {
  for (CButton* b : {&m_up, &m_down}) {
    b->SetBlinkLength(1);
    b->SetHitFrame(0);
  }
}

void UpDownButtonGroup::Setup(CPicture* upSheet, CPicture* downSheet, int upX, int upY, int downX, int downY,
                              int width, int height, bool keyed, CPicture* background, bool vertical,
                              int animationLength) {
  m_up.Setup(upSheet, background, upX, upY, width, height, 0, 0, keyed, vertical, 0);
  m_down.Setup(downSheet, background, downX, downY, width, height, 0, 0, keyed, vertical, 0);
  m_up.SetBlinkLength(1);
  m_down.SetBlinkLength(1);
  // Kept at least 1, since Poll takes both counters modulo this length.
  m_animationLength = std::max(animationLength, 1);
  Reset(-1);
}

void UpDownButtonGroup::SetRange(int count, int position) {
  m_count = std::max(count, 1);
  // A count below 1 becomes 1, so position 0 is always in range; SetRange(5, 9) gives position 4.
  m_position = std::clamp(position, 0, m_count - 1);
}

void UpDownButtonGroup::Reset(int position) {
  m_inProgress = false;
  m_active = -1;
  m_counter[0] = m_counter[1] = 0;
  if (position >= 0) m_position = std::clamp(position, 0, m_count - 1);
  m_up.Reset();
  m_down.Reset();
}

ButtonResult UpDownButtonGroup::Poll(const CInputState* input) {
  // Both counters step on every poll; with length 4 a counter runs 0, 1, 2, 3, 0.
  for (int& c : m_counter) c = (c + 1) % m_animationLength;
  if (m_inProgress) {
    if (m_active != 0 && m_active != 1) {
      DebugOutput("Error in UpDownButtonGroup::Poll()");
      return kButtonNothing;
    }
    const ButtonResult r = Arrow(m_active).Poll(input);
    // Until the arrow activates, its high status byte is returned with the arrow index in the low
    // bits, e.g. (r & 0xFF000000) + 1 for the down arrow.
    if (!IsButtonActivation(r)) return (r & 0xFF000000u) + static_cast<ButtonResult>(m_active);
    // The position moves one step, never below 0 or past count - 1, and the new position is the
    // result.
    if (m_active == 0 && m_position > 0) --m_position;
    if (m_active == 1 && m_position < m_count - 1) ++m_position;
    return static_cast<ButtonResult>(m_position);
  }
  for (int i = 0; i < 2; ++i) {
    const bool usable = i == 0 ? m_position > 0 : m_position < m_count - 1;
    if (!usable) continue;
    CButton& arrow = Arrow(i);
    const ButtonResult r = arrow.Poll(input);
    // A hovered arrow steps its counter a second time in this poll, so it animates twice as fast.
    if (arrow.IsHovered()) m_counter[i] = (m_counter[i] + 1) % m_animationLength;
    if (r == kButtonPressed) {
      m_inProgress = true;
      m_active = i;
      return kButtonPressed + static_cast<ButtonResult>(i);
    }
  }
  if (input) {
    const int wheel = input->GetWheel();
    // A positive wheel picks the up arrow if the position can fall, a negative wheel the down
    // arrow if it can rise; otherwise -1.
    const int arrow = wheel > 0 && m_position > 0 ? 0 : (wheel < 0 && m_position < m_count - 1 ? 1 : -1);
    if (arrow >= 0) {
      Arrow(arrow).StartBlink();
      m_inProgress = true;
      m_active = arrow;
      // Unlike a click, this result carries no arrow index.
      return kButtonPressed;
    }
  }
  return kButtonNothing;
}

void UpDownButtonGroup::Draw(bool force) {
  // The animation counter is the frame; a changed counter redraws the arrow.
  if (m_position > 0) {
    m_up.SetCurrentFrame(m_counter[0]);
    m_up.Draw(force, 0, 0, -1);
  }
  if (m_position < m_count - 1) {
    m_down.SetCurrentFrame(m_counter[1]);
    m_down.Draw(force, 0, 0, -1);
  }
}
