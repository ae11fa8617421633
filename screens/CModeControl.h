#pragma once
// The table of screens as a screen sees it: it may give another screen its parameter before it
// opens it, and ask whether the game has a screen at all.

class CModeControl {
 public:
  virtual ~CModeControl() = default;
  // Most screens take their parameter as the mode to return to.
  virtual void SetModeParam(int mode, int value) = 0;
  [[nodiscard]] virtual bool HasScreen(int mode) const = 0;
};
