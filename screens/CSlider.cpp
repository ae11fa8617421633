/*
 * Keeps an integer value in 0..maximum for a bar picture. Poll turns the pointer into a value
 * through ValueAt, and Draw repaints only when the value changed since the last Poll or a repaint
 * is forced, flagged, or full. Setup must run first; it resets the value to 0.
 */
#include "screens/CSlider.h"

#include <algorithm>

#include "platform/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

void CSlider::Setup(CPicture* bar, int maximum, int x, int y, int width, int height, int sourceX, int sourceY,
                    bool keyed, CPicture* background) {
  m_bar = bar;
  m_background = background;
  // A maximum of at least 1 keeps the division in Draw away from zero.
  m_maximum = std::max(maximum, 1);
  m_x = x, m_y = y;
  // A bar without width would divide by zero; it still takes a press.
  m_width = std::max(width, 1), m_height = height;
  m_sourceX = sourceX, m_sourceY = sourceY;
  m_keyed = keyed;
  m_value = 0;
  m_dragging = false;
  m_redraw = true;
}

void CSlider::SetValue(int value) {
  m_value = std::clamp(value, 0, m_maximum);
  m_dragging = false;
  m_redraw = true;
}

int CSlider::ValueAt(int px) const {
  const int m = std::min(m_width, std::max(0, px - m_x));
  // Rounds to the nearest step: with width 200 and maximum 10, a pointer 57 px in gives (570 +
  // 100) / 200 = 3. The long long product cannot overflow.
  const int v = static_cast<int>((static_cast<long long>(m) * m_maximum + m_width / 2) / m_width);
  return std::clamp(v, 0, m_maximum);
}

int CSlider::Poll(const CInputState* input) {
  // Recorded on every Poll so that Draw can tell whether the value changed.
  m_previous = m_value;
  if (!input) return -1;
  if (m_dragging) {
    m_value = ValueAt(input->X());
    // The frame on which the button is released still takes the pointer's value before dragging
    // ends.
    if (!input->IsHeld(0)) m_dragging = false;
    return m_value;
  }
  const int rx = input->X() - m_x, ry = input->Y() - m_y;
  // The hit box includes both edges, so it is width + 1 columns wide.
  if (input->WentDown(0) && rx >= 0 && rx <= m_width && ry >= 0 && ry <= m_height) {
    m_value = ValueAt(input->X());
    m_dragging = true;
    return m_value;
  }
  return -1;
}

void CSlider::Draw(bool force) {
  if (!force && !m_redraw && !CBackBuffer::IsFullRedraw() && m_value == m_previous) return;
  m_redraw = false;
  if (m_background) m_background->Draw(m_x, m_y, m_x, m_y, m_width, m_height, 0);
  CBackBuffer::AddDirtyRect(m_x, m_y, m_width, m_height);
  // Truncated, so the bar fills the whole width only at the maximum.
  const int filled = static_cast<int>(static_cast<long long>(m_width) * m_value / m_maximum);
  if (m_bar && filled > 0) m_bar->Draw(m_x, m_y, m_sourceX, m_sourceY, filled, m_height, m_keyed);
}
