#pragma once
// One place the keyboard focus can rest on a menu screen: its rectangle, the point inside it
// where the focus puts the pointer (a point the control answers to), and the screen's own number
// for it. A target that does not take a press (a slider) is only moved to and adjusted.
#include <vector>

#include "platform/Geometry.h"

struct SFocusTarget {
  SRect rect;
  int hitX = 0, hitY = 0;
  int id = 0;
  bool takesPress = true;
};

using FocusTargets = std::vector<SFocusTarget>;

// A target over a plain rectangle, pressed at its centre.
inline SFocusTarget RectTarget(const SRect& rect, int id, bool takesPress = true) {
  return SFocusTarget{rect, rect.x + rect.w / 2, rect.y + rect.h / 2, id, takesPress};
}
