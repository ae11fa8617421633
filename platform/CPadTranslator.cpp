/*
 * Turns pad buttons and left-stick movement into keyboard and wheel messages, appended to the
 * caller's vector. A direction has two sources, the d-pad flag and the stick's single strongest
 * direction. UpdateDirection compares their union with what was last reported, so a direction
 * gives one key-down and one key-up however many sources hold it. Repeats come only from Tick,
 * called with the current time. ReleaseAll clears every source and sends key-ups only for what was
 * reported down.
 */
#include "platform/CPadTranslator.h"

#include <cstdlib>

namespace {
// Indexed by Direction: north, south, west and east map to up, down, left and right.
constexpr int kDirectionKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};

void KeyDown(int vk, bool repeat, CPadTranslator::Messages& out) {
  // Bit 30 marks an auto-repeated key-down, as the window system reports it.
  out.push_back({WM_KEYDOWN, static_cast<WPARAM>(vk), repeat ? LPARAM{0x40000001} : LPARAM{1}});
}
void KeyUp(int vk, CPadTranslator::Messages& out) {
  out.push_back({WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u)});
}

struct SPadName {
  const char* name;
  EPadButton button;
};
// Matched exactly and case-sensitively; X, Y, Back, Guide and the stick clicks have names, but
// Button ignores them.
constexpr SPadName kNames[] = {
    {"a", EPadButton::kA},          {"b", EPadButton::kB},
    {"x", EPadButton::kX},          {"y", EPadButton::kY},
    {"back", EPadButton::kBack},    {"guide", EPadButton::kGuide},
    {"start", EPadButton::kStart},  {"leftstick", EPadButton::kLeftStick},
    {"rightstick", EPadButton::kRightStick}, {"leftshoulder", EPadButton::kLeftShoulder},
    {"rightshoulder", EPadButton::kRightShoulder}, {"up", EPadButton::kUp},
    {"down", EPadButton::kDown},    {"left", EPadButton::kLeft},
    {"right", EPadButton::kRight},
};
}  // namespace

bool CPadTranslator::ButtonByName(const std::string& name, EPadButton& button) {
  for (const SPadName& n : kNames)
    if (name == n.name) {
      button = n.button;
      return true;
    }
  return false;
}

void CPadTranslator::Button(EPadButton button, bool down, std::uint32_t now, Messages& out) {
  switch (button) {
    case EPadButton::kA: down ? KeyDown(VK_RETURN, false, out) : KeyUp(VK_RETURN, out); break;
    case EPadButton::kB: down ? KeyDown(VK_ESCAPE, false, out) : KeyUp(VK_ESCAPE, out); break;
    case EPadButton::kStart: down ? KeyDown('M', false, out) : KeyUp('M', out); break;
    case EPadButton::kLeftShoulder:
      // Only the press scrolls, by one WHEEL_DELTA upward in the high word; the release sends
      // nothing.
      if (down) out.push_back({WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16, 0});
      break;
    case EPadButton::kRightShoulder:
      // Skipping lasts while the shoulder is held, as it does while Ctrl is.
      if (down == m_ctrl) break;
      m_ctrl = down;
      down ? KeyDown(VK_CONTROL, false, out) : KeyUp(VK_CONTROL, out);
      break;
    case EPadButton::kUp:
    case EPadButton::kDown:
    case EPadButton::kLeft:
    case EPadButton::kRight: {
      // Relies on kUp..kRight being consecutive and in Direction's order, so kLeft gives 2, west.
      const int d = static_cast<int>(button) - static_cast<int>(EPadButton::kUp);
      m_pad[d] = down;
      UpdateDirection(d, now, out);
      break;
    }
    default: break;
  }
}

int CPadTranslator::StickDirection() const {
  const int ax = std::abs(m_stickX), ay = std::abs(m_stickY);
  // Centred only while both axes are inside the dead zone. For example, x 15000 and y 5000 gives
  // east; a tie goes to the vertical axis.
  if (ax < kDeadZone && ay < kDeadZone) return -1;
  // The stronger axis decides, so a slightly slanted push moves one way only.
  if (ay >= ax) return m_stickY < 0 ? kNorth : kSouth;
  return m_stickX < 0 ? kWest : kEast;
}

void CPadTranslator::Axis(EPadAxis axis, int value, std::uint32_t now, Messages& out) {
  if (axis == EPadAxis::kLeftX) m_stickX = value;
  else if (axis == EPadAxis::kLeftY) m_stickY = value;
  else return;
  const int before = m_stick;
  m_stick = StickDirection();
  // Moving within one direction sends nothing.
  if (before == m_stick) return;
  // The old direction is updated first, so its key-up comes before the new key-down; if a d-pad
  // button still holds it, it stays down.
  if (before >= 0) UpdateDirection(before, now, out);
  if (m_stick >= 0) UpdateDirection(m_stick, now, out);
}

void CPadTranslator::UpdateDirection(int d, std::uint32_t now, Messages& out) {
  const bool held = m_pad[d] || m_stick == d;
  if (held == m_held[d]) return;
  m_held[d] = held;
  if (held) {
    KeyDown(kDirectionKeys[d], false, out);
    // The first repeat comes kRepeatDelayMs after the press, and the later ones every
    // kRepeatIntervalMs.
    m_nextRepeat[d] = now + kRepeatDelayMs;
  } else {
    KeyUp(kDirectionKeys[d], out);
  }
}

void CPadTranslator::Tick(std::uint32_t now, Messages& out) {
  for (int d = 0; d < kDirections; ++d) {
    // The signed difference keeps the due test right when the 32-bit millisecond clock wraps.
    if (!m_held[d] || static_cast<std::int32_t>(now - m_nextRepeat[d]) < 0) continue;
    KeyDown(kDirectionKeys[d], true, out);
    // One repeat per tick: a late tick does not burst several steps at once.
    m_nextRepeat[d] = now + kRepeatIntervalMs;
  }
}

void CPadTranslator::ReleaseAll(Messages& out) {
  m_stickX = m_stickY = 0;
  m_stick = -1;
  for (int d = 0; d < kDirections; ++d) {
    m_pad[d] = false;
    if (m_held[d]) KeyUp(kDirectionKeys[d], out);
    m_held[d] = false;
  }
  // Ctrl is released after the arrows, and only if the shoulder had pressed it.
  if (m_ctrl) KeyUp(VK_CONTROL, out);
  m_ctrl = false;
}
