/*
 * Holds a fixed number of CButtons cut from one picture sheet and polls them as a single control.
 * When a button reports a press, the group locks onto it and feeds input only to that button until
 * Reset. The other buttons are then polled without input. Results add the button's index to the
 * kind of result, and an activation answers the bare index. The setters that take an index ignore
 * any index out of range.
 */
#include "screens/MyButtonGroup.h"

#include <algorithm>
#include <climits>

#include "platform/CPlatform.h"

namespace {
// origin + index * step, held to the int range: a layout file's numbers can be any int, and a
// button far off the screen is only never seen.
int Stepped(int origin, int index, int step) {
  // For example, origin 10, index 3 and step 40 give 130. Huge values saturate at the int limits
  // instead of wrapping.
  const long long v = static_cast<long long>(origin) + static_cast<long long>(index) * step;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
}  // namespace

MyButtonGroup::MyButtonGroup(int count) {
  // There is always at least one button, so Count() is never zero.
  if (count < 1) count = 1;
  m_buttons.resize(static_cast<size_t>(count));
  // AddButtons skips buttons marked here, so a later call leaves buttons already set up alone.
  m_filled.assign(static_cast<size_t>(count), false);
}

CButton* MyButtonGroup::Button(int index) {
  return (index >= 0 && index < Count()) ? &m_buttons[static_cast<size_t>(index)] : nullptr;
}

void MyButtonGroup::AddButtons(CPicture* sheet, int x, int y, int nextX, int nextY, int width, int height,
                               bool keyed, CPicture* background, bool vertical, int hitFrame) {
  for (int i = 0; i < Count(); ++i) {
    if (m_filled[static_cast<size_t>(i)]) continue;
    // Button i's frames start i widths across the sheet when vertical is set, otherwise i heights
    // down. For example, height 36 makes button 2 read from y 72.
    const int sx = vertical ? Stepped(0, i, width) : 0;
    const int sy = vertical ? 0 : Stepped(0, i, height);
    m_buttons[static_cast<size_t>(i)].Setup(sheet, background, Stepped(x, i, nextX), Stepped(y, i, nextY), width,
                                            height, sx, sy, keyed, vertical, hitFrame);
    m_filled[static_cast<size_t>(i)] = true;
  }
}

void MyButtonGroup::SetCancelButton(int index, bool flag) {
  if (CButton* b = Button(index)) {
    b->SetRightClickToo(flag);
    m_cancel = index;
  }
}

int MyButtonGroup::GetCancelButton() const {
  if (m_cancel < 0 || m_cancel >= Count()) return -1;
  // The cancel index counts only while that button still takes right clicks.
  return m_buttons[static_cast<size_t>(m_cancel)].TakesRightClick() ? m_cancel : -1;
}

void MyButtonGroup::Reset() {
  // Unlocks the group, so the next Poll scans every button afresh.
  m_pressed = false;
  m_active = -1;
}

void MyButtonGroup::SetSourceOffset(int index, int sx, int sy) {
  if (CButton* b = Button(index)) b->SetSourceOffset(sx, sy);
}
void MyButtonGroup::SetSize(int index, int w, int h) {
  if (CButton* b = Button(index)) b->SetSize(w, h);
}
void MyButtonGroup::SetEnabled(int index, bool flag) {
  if (CButton* b = Button(index)) b->SetEnabled(flag);
}
void MyButtonGroup::SetStyle(int index, int style) {
  if (CButton* b = Button(index)) b->SetStyle(style);
}

void MyButtonGroup::SetHitFrame(int frame, int last) {
  const int end = last < 0 ? Count() - 1 : last;
  // last -1 means every button; otherwise buttons 0..last, capped at the count.
  for (int i = 0; i <= end && i < Count(); ++i) m_buttons[static_cast<size_t>(i)].SetHitFrame(frame);
}

bool MyButtonGroup::IsClickable(int index) const {
  if (index < 0 || index >= Count()) return false;
  const CButton& b = m_buttons[static_cast<size_t>(index)];
  // Being enabled is not enough: a grey style also makes a button unclickable.
  return b.IsEnabled() && b.GetStyle() == CButton::kStyleNormal;
}

ButtonResult MyButtonGroup::Poll(const CInputState* input) {
  if (m_pressed) {
    CButton* active = Button(m_active);
    // If the group is locked on an index with no button, this is reported and nothing happens.
    if (!active) {
      DebugOutput("Error in MyButtonGroup::Poll()");
      return kButtonNothing;
    }
    for (int i = 0; i < Count(); ++i)
      if (i != m_active) m_buttons[static_cast<size_t>(i)].Poll(nullptr);
    const ButtonResult r = active->Poll(input);
    if (IsButtonActivation(r)) return static_cast<ButtonResult>(m_active);
    // Other results keep their top byte, the kind of result, with the active index added below it.
    return (r & 0xFF000000u) + static_cast<ButtonResult>(m_active);
  }
  for (int i = 0; i < Count(); ++i) {
    // The first button to report a press wins; the buttons after it are not polled this frame.
    if (m_buttons[static_cast<size_t>(i)].Poll(input) != kButtonPressed) continue;
    m_pressed = true;
    m_active = i;
    // When the cancel button is pressed, the other buttons lose their hover, go back to frame 0
    // and are redrawn.
    if (i == GetCancelButton()) {
      // A cancel by right click must not leave another button looking hovered.
      for (int j = 0; j < Count(); ++j) {
        if (j == i) continue;
        CButton& other = m_buttons[static_cast<size_t>(j)];
        other.DropHover();
        other.SetCurrentFrame(0);
        other.ForceRedraw();
      }
    }
    return kButtonPressed + static_cast<ButtonResult>(i);
  }
  return kButtonNothing;
}

void MyButtonGroup::DrawAll(bool force) {
  for (CButton& b : m_buttons) b.Draw(force, 0, 0, -1);
}
