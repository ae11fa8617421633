#pragma once
// One picture button: a rectangle of frames in a sheet. A press does not act at once: the button
// blinks for a few frames and then reports its activation.
#include "screens/ButtonResult.h"

class CInputState;
class CPicture;

class CButton {
 public:
  enum Style { kStyleNormal = 0, kStyleGrey = 0x10000, kStyleRed = 0x20000 };

  CButton() = default;
  virtual ~CButton() = default;

  void Setup(CPicture* sheet, CPicture* background, int x, int y, int width, int height, int sourceX, int sourceY,
             bool keyed, bool vertical, int hitFrame);

  virtual void Reset();
  // Polls the button with this frame's input (nullptr: keep animating without input).
  virtual ButtonResult Poll(const CInputState* input);
  // Draws frame (-1: the current one) at the button's place moved by (dx, dy).
  virtual void Draw(bool force, int dx, int dy, int frame);

  bool HitTest(int px, int py) const;

  void SetEnabled(bool on) { m_enabled = on; }
  bool IsEnabled() const { return m_enabled; }
  void SetStyle(int style) { m_style = style; }
  int GetStyle() const { return m_style; }
  void SetSourceOffset(int sx, int sy) { m_sourceX = sx, m_sourceY = sy; }
  void SetSize(int w, int h) { m_width = w, m_height = h; }
  void SetPosition(int x, int y) { m_x = x, m_y = y; }
  void SetHitFrame(int frame) { m_hitFrame = frame; }
  void SetRightClickToo(bool on) { m_rightClickToo = on; }
  bool TakesRightClick() const { return m_rightClickToo; }
  void SetBlinkLength(int frames) { m_blinkLength = frames; }
  void SetBlinkFrames(int a, int b) { m_blinkA = a, m_blinkB = b; }
  void SetFrames(int normal, int hover) { m_normalFrame = normal, m_hoverFrame = hover; }
  void SetStyleFrames(int grey, int red) { m_greyFrame = grey, m_redFrame = red; }
  void SetTint(int red, int green, int blue) { m_tintR = red, m_tintG = green, m_tintB = blue; }
  // Starts the blink as a press would (the scroll arrows do this for the wheel).
  void StartBlink() { m_blinkCountdown = m_blinkLength; }
  void DropHover() { m_hover = m_hoverBefore = 0; }
  void ForceRedraw() { m_previousFrame = -2; }
  void SetCurrentFrame(int frame) { m_currentFrame = frame; }

  int CurrentFrame() const { return m_currentFrame; }
  int PreviousFrame() const { return m_previousFrame; }
  bool IsHovered() const { return m_hover != 0; }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  CPicture* Sheet() const { return m_picture; }

 private:
  void FrameSource(int frame, int& sx, int& sy) const;

  CPicture* m_picture = nullptr;
  CPicture* m_background = nullptr;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int m_sourceX = 0, m_sourceY = 0;
  bool m_keyed = false;
  bool m_vertical = false;
  bool m_enabled = true;
  int m_style = kStyleNormal;
  int m_normalFrame = 0, m_hoverFrame = 1;
  int m_blinkA = 0, m_blinkB = 1;
  int m_greyFrame = -1, m_redFrame = -1;
  int m_blinkLength = 8;
  int m_blinkCountdown = 0;
  int m_currentFrame = -1, m_previousFrame = -2;
  int m_hover = 0, m_hoverBefore = 0;
  bool m_rightClickToo = false;
  int m_hitFrame = -1;
  int m_tintR = 128, m_tintG = 128, m_tintB = 128;
};
