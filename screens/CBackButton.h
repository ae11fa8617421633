#pragma once
// The single back button of the menus: a picture button that also answers a right click anywhere
// and flickers while its press is being acted on.
#include "screens/CButton.h"

class CBackButton {
 public:
  void Setup(CPicture* sheet, int x, int y, int width, int height, bool keyed, CPicture* background, bool vertical,
             int hoverFrame);
  void Reset();
  ButtonResult Poll(const CInputState* input);
  void Draw(bool force);

  bool IsPressed() const { return m_pressed; }
  CButton& Button() { return m_button; }

 private:
  CButton m_button;
  bool m_ready = false;
  bool m_pressed = false;
  int m_blinkPhase = 0;
  int m_hoverFrame = 1;
  int m_drawnFrame = -1;
};
