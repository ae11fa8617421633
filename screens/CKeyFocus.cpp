#include "screens/CKeyFocus.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/CInputState.h"
#include "screens/CBackButton.h"
#include "screens/CButton.h"
#include "screens/CMode.h"
#include "screens/UpDownButtonGroup.h"

namespace {
// Layout files may place a control anywhere; distances are measured within a bounded field, so
// far-off controls only sort last and nothing overflows.
constexpr int kField = 100000;
void Centre(const SFocusTarget& t, int& x, int& y) {
  x = std::clamp(FocusCentre(t.rect.x, t.rect.w), -kField, kField);
  y = std::clamp(FocusCentre(t.rect.y, t.rect.h), -kField, kField);
}
}  // namespace

int CKeyFocus::Next(const FocusTargets& targets, int from, EKey arrow) {
  const int count = static_cast<int>(targets.size());
  if (count == 0) return -1;
  if (from < 0 || from >= count) return 0;
  const bool horizontal = arrow == EKey::kLeft || arrow == EKey::kRight;
  const int sign = (arrow == EKey::kRight || arrow == EKey::kDown) ? 1 : -1;
  int fx, fy;
  Centre(targets[static_cast<size_t>(from)], fx, fy);
  // Nearest ahead, a step aside counting double; with nothing ahead, the farthest behind.
  int best = -1, bestScore = std::numeric_limits<int>::max();
  int wrap = -1, wrapScore = std::numeric_limits<int>::min();
  for (int j = 0; j < count; ++j) {
    if (j == from) continue;
    int x, y;
    Centre(targets[static_cast<size_t>(j)], x, y);
    const int along = sign * (horizontal ? x - fx : y - fy);
    const int across = std::abs(horizontal ? y - fy : x - fx);
    // Ahead means within a wide cone; a control far off to the side is not "right" of this one.
    if (along > 0 && across <= 3 * along) {
      const int score = along + 2 * across;
      if (score < bestScore) best = j, bestScore = score;
    } else if (along < 0) {
      const int score = -along - 2 * across;
      if (score > wrapScore) wrap = j, wrapScore = score;
    }
  }
  if (best >= 0) return best;
  return wrap >= 0 ? wrap : from;
}

void CKeyFocus::AddButton(FocusTargets& out, const CButton& button, int id) {
  if (!button.IsEnabled() || button.GetStyle() != CButton::kStyleNormal) return;
  const SRect rect{button.X(), button.Y(), button.Width(), button.Height()};
  // A button a layout file put far off the screen, or made huge, is not a place for the focus.
  if (std::abs(static_cast<long long>(rect.x)) > kField || std::abs(static_cast<long long>(rect.y)) > kField ||
      rect.w < 0 || rect.h < 0 || rect.w > 2 * kScreenWidth || rect.h > 2 * kScreenHeight)
    return;
  const int cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
  // A keyed button answers only on its opaque pixels; its centre may be a hole in a letter.
  for (int r = 0; r <= rect.w / 2 + rect.h / 2; r += 2) {
    for (int dy = -r; dy <= r; dy += 2) {
      for (int dx = -r; dx <= r; dx += 2) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        if (button.HitTest(cx + dx, cy + dy)) {
          out.push_back(SFocusTarget{rect, cx + dx, cy + dy, id, true});
          return;
        }
      }
    }
  }
}

void CKeyFocus::AddArrows(FocusTargets& out, UpDownButtonGroup* arrows, int upId) {
  if (!arrows) return;
  if (arrows->GetPosition() > 0) AddButton(out, arrows->Arrow(0), upId);
  if (arrows->GetPosition() < arrows->GetCount() - 1) AddButton(out, arrows->Arrow(1), upId + 1);
}

void CKeyFocus::AddBack(FocusTargets& out, CBackButton* back, int id) {
  if (back) AddButton(out, back->Button(), id);
}

int CKeyFocus::IndexOf(int id) const {
  for (size_t i = 0; i < m_targets.size(); ++i)
    if (m_targets[i].id == id) return static_cast<int>(i);
  return -1;
}

void CKeyFocus::Apply(CMode* mode) {
  const int realX = m_input.X(), realY = m_input.Y();
  const bool pointerMoved = realX != m_lastX || realY != m_lastY;
  m_lastX = realX, m_lastY = realY;
  // The mouse takes over as soon as it moves, on a menu or anywhere else.
  if (pointerMoved) m_shown = false;
  if (mode != m_mode) {
    m_mode = mode;
    m_focusId = -1;
  }
  m_targets.clear();
  if (!mode || !mode->ListFocusTargets(m_targets)) return;

  if (m_input.IsKeyPressed(EKey::kEscape)) m_input.PressButton(1);
  if (m_targets.empty()) return;

  const EKey arrows[] = {EKey::kUp, EKey::kDown, EKey::kLeft, EKey::kRight};
  EKey arrow = EKey::kEnter;
  for (EKey a : arrows)
    if (m_input.IsKeyPressed(a)) arrow = a;
  const bool moves = arrow != EKey::kEnter;
  const bool enter = m_input.IsKeyPressed(EKey::kEnter);
  if (moves) {
    // The arrows move the focus here; they do not also turn the lists' wheel. While the focus
    // is not shown yet an arrow that is a screen's own shortcut (Up for the backlog in the
    // system menu) still is one; once it is shown the arrows only move it.
    if (m_input.GetWheel() != 0 && (arrow == EKey::kUp || arrow == EKey::kDown)) m_input.SetWheel(0);
    if (m_shown)
      for (EKey a : arrows) m_input.ReleaseKey(a);
  }
  if (!m_shown && !moves && !enter) return;

  int index = IndexOf(m_focusId);
  if (!m_shown || index < 0) {
    // The first key shows the focus (on the control under the pointer when the keys take over
    // from the mouse, else on the screen's first); a screen opened by keys starts on its first.
    index = 0;
    if (!m_shown)
      for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].rect.Contains(realX, realY)) index = static_cast<int>(i);
    m_shown = true;
  } else if (moves) {
    const int direction = arrow == EKey::kRight ? 1 : -1;
    const bool adjusted = (arrow == EKey::kLeft || arrow == EKey::kRight) &&
                          mode->AdjustFocused(m_targets[static_cast<size_t>(index)].id, direction);
    if (!adjusted) index = Next(m_targets, index, arrow);
  } else if (enter && m_targets[static_cast<size_t>(index)].takesPress) {
    m_input.PressButton(0);
  }
  const SFocusTarget& focused = m_targets[static_cast<size_t>(index)];
  m_focusId = focused.id;
  m_input.SetPosition(focused.hitX, focused.hitY);
}
