#pragma once
// A fixed row or column of picture buttons polled together: the first one pressed becomes the
// group's active button until the screen resets the group.
#include <vector>

#include "screens/CButton.h"

class MyButtonGroup {
 public:
  explicit MyButtonGroup(int count);

  // Fills every empty slot i with a button at (x + i * nextX, y + i * nextY). With vertical 0 the
  // frames of button i start at (0, i * height) and run to the right; with 1 at (i * width, 0)
  // and run downwards.
  void AddButtons(CPicture* sheet, int x, int y, int nextX, int nextY, int width, int height, bool keyed,
                  CPicture* background, bool vertical, int hitFrame);
  void SetCancelButton(int index, bool flag);
  int GetCancelButton() const;
  void Reset();
  void SetSourceOffset(int index, int sx, int sy);
  void SetSize(int index, int w, int h);
  void SetEnabled(int index, bool flag);
  void SetStyle(int index, int style);
  void SetHitFrame(int frame, int last);
  bool IsClickable(int index) const;
  ButtonResult Poll(const CInputState* input);
  void DrawAll(bool force);

  int Count() const { return static_cast<int>(m_buttons.size()); }
  CButton* Button(int index);
  bool IsPressed() const { return m_pressed; }
  int ActiveIndex() const { return m_active; }

 private:
  std::vector<CButton> m_buttons;
  std::vector<bool> m_filled;
  bool m_pressed = false;
  int m_active = -1;
  int m_cancel = -1;
};
