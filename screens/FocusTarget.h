#pragma once
// One place the keyboard focus can rest on a menu screen: its rectangle, the point inside it
// where the focus puts the pointer (a point the control answers to), and the screen's own number
// for it. A target that does not take a press (a slider) is only moved to and adjusted.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/Geometry.h"

struct SFocusTarget {
  SRect rect;
  int hitX = 0, hitY = 0;
  int id = 0;
  bool takesPress = true;
};

using FocusTargets = std::vector<SFocusTarget>;

// origin + size / 2, held to the int range: a layout file may place a control anywhere.
inline int FocusCentre(int origin, int size) {
  const long long v = static_cast<long long>(origin) + size / 2;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A target over a plain rectangle, pressed at its centre.
inline SFocusTarget RectTarget(const SRect& rect, int id, bool takesPress = true) {
  return SFocusTarget{rect, FocusCentre(rect.x, rect.w), FocusCentre(rect.y, rect.h), id, takesPress};
}
