// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers that name an effect kind, and the wipe kinds of the transitions. The layer table
// (EffectKinds::CreateAll) makes exactly these kinds; the script compiler warns about any other.
#include <iterator>

namespace EffectKindNumbers {

inline constexpr int kKinds[] = {0,  1,  2,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 24, 26,
                                 28, 29, 31, 32, 33, 36, 37, 39, 40, 42, 43, 48, 50, 51, 52, 54, 55, 59, 60,
                                 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                                 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96};

// The transition kind (59) and the overlap screen draw wipes 0..13; other numbers draw nothing.
inline constexpr int kWipeCount = 14;
// Kind -1 of the layer command resets the layer instead of starting a kind.
inline constexpr int kResetKind = -1;
inline constexpr int kTransitionKind = 59;

constexpr bool IsKind(int kind) {
  for (int k : kKinds)
    if (k == kind) return true;
  return false;
}
constexpr bool IsWipe(int kind) { return kind >= 0 && kind < kWipeCount; }

}  // namespace EffectKindNumbers
