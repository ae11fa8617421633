#pragma once
// The pointer and its three buttons as the screens see them during one frame.

class CInputState {
 public:
  void SetPosition(int x, int y) { m_x = x, m_y = y; }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  void SetHeld(int button, int value) {
    if (button >= 0 && button < 3) m_held[button] = value;
  }
  int IsHeld(int button) const { return (button >= 0 && button < 3) ? m_held[button] : 0; }
  // Held now and not held in the previous frame.
  int WentDown(int button) const {
    return (button >= 0 && button < 3) ? (m_held[button] && !m_previous[button]) : 0;
  }
  int GetWheel() const { return m_wheel; }
  void SetWheel(int direction) { m_wheel = direction; }
  void EndInputFrame() {
    for (int i = 0; i < 3; ++i) m_previous[i] = m_held[i];
  }
  // Marks every button as already held, so one held through a screen change is not a new press.
  void ResetInput(bool full) {
    for (int i = 0; i < 3; ++i) m_previous[i] = 1;
    if (full) {
      m_x = m_y = 0;
      for (int i = 0; i < 3; ++i) m_held[i] = 0;
      m_wheel = 0;
      m_spare[0] = m_spare[1] = 0;
    }
  }

 private:
  int m_x = 0, m_y = 0;
  int m_held[3] = {0, 0, 0};
  int m_previous[3] = {0, 0, 0};
  int m_wheel = 0;
  int m_spare[2] = {0, 0};
};
