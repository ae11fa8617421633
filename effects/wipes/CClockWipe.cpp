/*
 * Draws one step of a clockwise sweep from 12 o'clock. Each row is first filled from the source,
 * then the target spans between the vertical through the centre and the hand are copied over it.
 */
#include "effects/wipes/CClockWipe.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"

void CClockWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height(), h = W / 2;
  double tangent;
  // At exactly a quarter and three quarters of n the hand is horizontal, where tan has its pole,
  // so a fixed steep slope is used instead.
  if (4LL * s == n)
    tangent = 321;
  else if (4LL * s == 3LL * n)
    tangent = -321;
  else
    tangent = std::tan(6.283185307179586 * s / n);
  for (int y = 0; y < H; ++y) {
    const int d = y - H / 2;
    const double v = std::fabs(tangent * d);
    // Capping at h before rounding keeps the huge products near the pole out of lround. For
    // example, s = n/8 gives slope 1, so row d = -10 shows the target in [h, h + 10).
    const int u = v >= h ? h : static_cast<int>(std::lround(v) < h ? std::lround(v) : h);
    // [a, b) and [c, e) show the target, the rest the source.
    int a = 0, b = 0, c = 0, e = 0;
    if (s <= n / 4) {
      if (d <= 0) a = h, b = h + u;
    } else if (s <= n / 2) {
      if (d <= 0)
        a = h, b = W;
      else
        a = h + u, b = W;
    } else if (s <= 3 * n / 4) {
      if (d <= 0)
        a = h, b = W;
      else
        a = h - u, b = W;
    } else {
      if (d <= 0)
        a = 0, b = h - u, c = h, e = W;
      else
        a = 0, b = W;
    }
    CopySpan(y, 0, W, from);
    CopySpan(y, a, b, to);
    CopySpan(y, c, e, to);
  }
}
