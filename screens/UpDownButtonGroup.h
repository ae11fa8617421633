#pragma once
// A pair of scroll arrows over a position 0 .. count - 1; the wheel works them too. Their frames
// animate continuously (faster under the pointer).
#include "screens/CButton.h"

class UpDownButtonGroup {
 public:
  UpDownButtonGroup();

  void Setup(CPicture* upSheet, CPicture* downSheet, int upX, int upY, int downX, int downY, int width, int height,
             bool keyed, CPicture* background, bool vertical, int animationLength);
  void SetRange(int count, int position);
  int GetPosition() const { return m_position; }
  int GetCount() const { return m_count; }
  // Clears the in-progress state and the counters; position -1 keeps the position.
  void Reset(int position = -1);
  ButtonResult Poll(const CInputState* input);
  void Draw(bool force);

  CButton& Arrow(int index) { return index == 0 ? m_up : m_down; }
  bool InProgress() const { return m_inProgress; }
  int AnimationCounter(int index) const { return m_counter[index == 0 ? 0 : 1]; }

 private:
  CButton m_up, m_down;
  int m_count = 2;
  int m_position = 0;
  bool m_inProgress = false;
  int m_active = -1;
  int m_animationLength = 1;
  int m_counter[2] = {0, 0};
};
