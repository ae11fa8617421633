#pragma once
// The game's window as the configuration and title screens change it.

class CWindowControl {
 public:
  virtual ~CWindowControl() = default;
  virtual void SwitchToWindow() = 0;
  virtual void SwitchToFullScreen() = 0;
  // Closes the game as the window's close button would.
  virtual void RequestQuit() = 0;
};
