#pragma once
// Turns the window's input messages into the per-frame input state the screens read: pointer,
// buttons, wheel, the keys pressed this frame and the skip state that Shift and Ctrl change.
// A click that goes down and up between two frames is still seen as a press in the next one.
#include "platform/WinDefs.h"

class CInputState;

class CInput {
 public:
  explicit CInput(CInputState& state);

  // Fills the state from one input message; answers whether the message was an input message.
  bool HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
  // While above 0 (just after a window-mode switch) the wheel is ignored.
  void SetWheelCoolDown(int frames) { m_wheelCoolDown = frames; }
  [[nodiscard]] int WheelCoolDown() const { return m_wheelCoolDown; }

  // The start of a frame: the pointer's position and the button presses since the last frame.
  void ReadMouse();
  // The end of a frame: the frame's presses, keys and wheel are over.
  void EndFrame();
  [[nodiscard]] int WheelDelta() const { return m_wheelDelta; }

 private:
  void KeyDown(int key, bool repeat);
  void KeyUp(int key);

  CInputState& m_state;
  bool m_buttonDown[3] = {};
  bool m_buttonHeld[3] = {};  // the buttons' state as the last messages reported it
  bool m_wheelEvent = false;
  int m_wheelDelta = 0;
  int m_wheelCoolDown = 0;
};
