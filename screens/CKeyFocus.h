#pragma once
// Keyboard and pad play of the menus. The screen lists its targets; the arrows move the focus
// between them, Enter presses the focused one and Escape goes back. The focus works through the
// pointer: while it is shown the pointer stands on the focused control, so the control shows its
// hover frame and a press is the click it already answers, and moving the mouse hands control back.
#include "screens/FocusTarget.h"

class CBackButton;
class CButton;
class CInputState;
class CMode;
class UpDownButtonGroup;
enum class EKey : int;

class CKeyFocus {
 public:
  explicit CKeyFocus(CInputState& input) : m_input(input) {}

  // Before the current screen's Compute: reads this frame's keys and turns them into the
  // pointer position and presses the screen understands.
  void Apply(CMode* mode);

  // Whether the focus is shown (the keyboard or the pad drives the menu).
  [[nodiscard]] bool IsShown() const { return m_shown; }
  // The screen's id of the focused target, or -1.
  [[nodiscard]] int FocusedId() const { return m_shown ? m_focusId : -1; }

  // The index of the target the arrow leads to from target `from`: the nearest one lying in
  // that direction; past the last one it wraps round to the far side. -1 for an empty list.
  static int Next(const FocusTargets& targets, int from, EKey arrow);
  // Adds a target for a picture button that takes a press now (enabled, not grey): its hit
  // point is the first point from its centre outwards that its hit test accepts.
  static void AddButton(FocusTargets& out, const CButton& button, int id);
  // The scroll arrows that can still turn (ids `upId` and `upId` + 1) and the back button.
  static void AddArrows(FocusTargets& out, UpDownButtonGroup* arrows, int upId);
  static void AddBack(FocusTargets& out, CBackButton* back, int id);

 private:
  int IndexOf(int id) const;

  CInputState& m_input;
  FocusTargets m_targets;
  const CMode* m_mode = nullptr;
  bool m_shown = false;
  int m_focusId = -1;
  int m_lastX = -100000, m_lastY = -100000;  // the real pointer as the last frame read it
};
