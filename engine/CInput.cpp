/*
 * Window messages update the shared input state and this object's press, held and wheel records as
 * they arrive. ReadMouse, at the start of a frame, folds those records into the state. EndFrame,
 * at its end, copies held to previous, clears the keys and the wheel event, and counts down the
 * wheel cool-down. The constructor resets the state fully and turns skipping, Shift and Ctrl off.
 */
#include "engine/CInput.h"

#include "platform/CInputState.h"
#include "platform/CPlatform.h"

CInput::CInput(CInputState& state) : m_state(state) {
  m_state.ResetInput(true);
  m_state.SetSkipping(false);
  m_state.ClearKeys();
  m_state.SetShiftHeld(false);
  m_state.SetCtrlHeld(false);
}

bool CInput::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Bit 30 of lParam is set when the key was already down before this message, which is how an
    // auto-repeat is recognised.
    case WM_KEYDOWN: KeyDown(static_cast<int>(wParam), (lParam & (LPARAM{1} << 30)) != 0); return true;
    case WM_KEYUP: KeyUp(static_cast<int>(wParam)); return true;
    case WM_MOUSEMOVE: {
      // The position is read as signed words, so coordinates left of or above the window stay
      // negative.
      m_state.SetPosition(LowWordSigned(lParam), HighWordSigned(lParam));
      const WPARAM bits[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
      for (int b = 0; b < 3; ++b) {
        const bool held = (wParam & bits[b]) != 0;
        // Move messages also carry the buttons. A button found held that the state did not yet
        // hold counts as a press, so a press first seen on a move still registers.
        if (held && !m_state.IsHeld(b)) m_buttonDown[b] = true;
        m_state.SetHeld(b, held);
        m_buttonHeld[b] = held;
      }
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
      // Left is 0, right 1 and middle 2, the same order as the bits above.
      const int b = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)   ? 0
                    : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? 1
                                                                             : 2;
      m_state.SetHeld(b, down);
      if (down) m_buttonDown[b] = true;
      m_buttonHeld[b] = down;
      return true;
    }
    case WM_MOUSEWHEEL:
      // During the cool-down, wheel messages are dropped entirely; later only the sign of the
      // delta reaches the state.
      if (m_wheelCoolDown <= 0) {
        m_wheelDelta = HighWordSigned(wParam);
        m_wheelEvent = true;
      }
      return true;
    default: return false;
  }
}

void CInput::KeyDown(int key, bool repeat) {
  switch (key) {
    case VK_RETURN: m_state.PressKey(EKey::kEnter); break;
    case VK_SPACE: m_state.PressKey(EKey::kSpace); break;
    case VK_ESCAPE: m_state.PressKey(EKey::kEscape); break;
    case VK_SHIFT:
      m_state.SetShiftHeld(true);
      // An auto-repeated Shift would flip skipping on and off while held; only a press toggles.
      if (!repeat) m_state.SetSkipping(!m_state.IsSkipping());
      break;
    case VK_CONTROL:
      m_state.SetCtrlHeld(true);
      // Ctrl forces skipping on while it is held, and its release turns skipping off whatever
      // Shift had set.
      m_state.SetSkipping(true);
      break;
    case VK_PRIOR:
    case VK_INSERT: m_state.PressKey(EKey::kPageUp); break;
    case VK_NEXT:
    case VK_DELETE: m_state.PressKey(EKey::kPageDown); break;
    case VK_END:
    case 'Z': m_state.PressKey(EKey::kZ); break;
    case VK_LEFT:
    case VK_NUMPAD4: m_state.PressKey(EKey::kLeft); break;
    case VK_RIGHT:
    case VK_NUMPAD6: m_state.PressKey(EKey::kRight); break;
    // The arrows up and down also turn the wheel by one step.
    case VK_UP:
    case VK_NUMPAD8:
      m_state.PressKey(EKey::kUp);
      m_wheelEvent = true;
      m_wheelDelta = WHEEL_DELTA;
      break;
    case VK_DOWN:
    case VK_NUMPAD2:
      m_state.PressKey(EKey::kDown);
      m_wheelEvent = true;
      m_wheelDelta = -WHEEL_DELTA;
      break;
    case 'A':
    case 'C':
    case 'H':
    case 'L':
    case 'M':
    case 'O':
    // These letters pass their virtual-key code, which equals the upper-case character, as the key
    // value.
    case 'S': m_state.PressKey(static_cast<EKey>(key)); break;
    default: break;
  }
}

void CInput::KeyUp(int key) {
  if (key == VK_SHIFT) m_state.SetShiftHeld(false);
  if (key == VK_CONTROL) {
    m_state.SetCtrlHeld(false);
    m_state.SetSkipping(false);
  }
}

void CInput::ReadMouse() {
  int x = 0, y = 0;
  // If the platform cannot give the position, the one from the last move message stays.
  if (Platform().GetCursorPos(x, y)) m_state.SetPosition(x, y);
  for (int b = 0; b < 3; ++b) {
    // A click that went down and up between two frames counts as held for this one frame only;
    // after it the button is held only while it really is, or the next click would be lost.
    m_state.SetHeld(b, m_buttonDown[b] || m_buttonHeld[b]);
    m_buttonDown[b] = false;
  }
  // The state gets -1, 0 or 1; an arrow-key step of WHEEL_DELTA gives 1.
  m_state.SetWheel(m_wheelEvent ? (m_wheelDelta >= 0 ? 1 : -1) : 0);
}

void CInput::EndFrame() {
  m_state.EndInputFrame();
  m_wheelEvent = false;
  m_state.ClearKeys();
  // The cool-down drops by one each frame, so a cool-down of n ignores wheel messages over roughly
  // n frames.
  if (m_wheelCoolDown > 0) --m_wheelCoolDown;
}
