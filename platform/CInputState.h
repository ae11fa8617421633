#pragma once
// The player's input as the screens see it during one frame: the pointer and its three buttons,
// the wheel, the keys pressed this frame, the held modifiers and the message skip state they
// toggle. The engine fills it from the window's messages; it is cleared at the end of every frame.

// The keys the game asks about. The numbers are the codes the game has always used for them
// (the arrows and page keys borrow control codes), so scripted input and tests can name them.
enum class EKey : int {
  kEnter = 13,
  kEscape = 14,
  kShift = 16,
  kPageDown = 26,
  kPageUp = 27,
  kLeft = 28,
  kRight = 29,
  kUp = 30,
  kDown = 31,
  kSpace = 32,
  kA = 'A',
  kC = 'C',
  kH = 'H',
  kL = 'L',
  kM = 'M',
  kO = 'O',
  kS = 'S',
  kZ = 'Z',
};

class CInputState {
 public:
  static constexpr int kButtons = 3;

  void SetPosition(int x, int y) { m_x = x, m_y = y; }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  void SetHeld(int button, bool value) {
    if (button >= 0 && button < kButtons) m_held[button] = value;
  }
  [[nodiscard]] bool IsHeld(int button) const { return button >= 0 && button < kButtons && m_held[button]; }
  // Held now and not held in the previous frame.
  [[nodiscard]] bool WentDown(int button) const {
    return button >= 0 && button < kButtons && m_held[button] && !m_previous[button];
  }
  int GetWheel() const { return m_wheel; }
  void SetWheel(int direction) { m_wheel = direction; }
  // A press made by the keyboard or the pad on the player's behalf: down this frame, whatever the
  // mouse did.
  void PressButton(int button) {
    if (button >= 0 && button < kButtons) m_held[button] = true, m_previous[button] = false;
  }
  void EndInputFrame() {
    for (int i = 0; i < kButtons; ++i) m_previous[i] = m_held[i];
  }
  // Marks every button as already held, so one held through a screen change is not a new press.
  void ResetInput(bool full) {
    for (bool& previous : m_previous) previous = true;
    if (full) {
      m_x = m_y = 0;
      for (bool& held : m_held) held = false;
      m_wheel = 0;
    }
  }

  // --- Keys ---
  void PressKey(EKey key) { m_keys[static_cast<int>(key)] = true; }
  // Shift answers whether it is held; the other keys whether they went down this frame.
  [[nodiscard]] bool IsKeyPressed(EKey key) const {
    return key == EKey::kShift ? m_shiftHeld : m_keys[static_cast<int>(key)];
  }
  // A key spent by the keyboard focus, so the screen does not act on it too.
  void ReleaseKey(EKey key) { m_keys[static_cast<int>(key)] = false; }
  // The frame's key presses end; held modifiers stay.
  void ClearKeys() {
    for (bool& key : m_keys) key = false;
  }
  void SetShiftHeld(bool held) { m_shiftHeld = held; }
  void SetCtrlHeld(bool held) { m_ctrlHeld = held; }
  [[nodiscard]] bool IsShiftHeld() const { return m_shiftHeld; }
  [[nodiscard]] bool IsCtrlHeld() const { return m_ctrlHeld; }

  // Message skipping: Shift toggles it, Ctrl holds it on; the message screens end it.
  [[nodiscard]] bool IsSkipping() const { return m_skipping; }
  void SetSkipping(bool on) { m_skipping = on; }

 private:
  int m_x = 0, m_y = 0;
  bool m_held[kButtons] = {};
  bool m_previous[kButtons] = {};
  int m_wheel = 0;
  bool m_keys[128] = {};
  bool m_shiftHeld = false, m_ctrlHeld = false;
  bool m_skipping = false;
};
