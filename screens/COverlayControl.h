#pragma once
// The game's overlays over the finished frame that screens ask for: the menu corner with its
// button, the scene-back button of a replay, the calendar plate and the message wait cursor.

class COverlayControl {
 public:
  virtual ~COverlayControl() = default;
  virtual void SetMenuRedraw(bool on) = 0;
  virtual void SetSceneButtonRedraw(bool on) = 0;
  virtual void SetCalendarRedraw(bool on) = 0;
  // Whether the point lies on the button (which then shows its hover look).
  virtual bool HitMenuButton(int x, int y) = 0;
  virtual bool HitSceneButton(int x, int y) = 0;
  // Asks for the wait cursor at (x, y) in this frame, in animation frame 0..19.
  virtual void ShowWaitCursor(int x, int y, int frame) = 0;
};
