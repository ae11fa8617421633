/*
 * Splits each row at an edge column that drops by one per row down the screen, a 45 degree edge
 * moving left as s grows. The target is shifted so its column 0 sits at the edge, and with push
 * the source shifts left with it.
 */
#include "effects/wipes/CDiagonalWipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"

void CDiagonalWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  for (int y = 0; y < H; ++y) {
    const int e = std::clamp(static_cast<int>(static_cast<long long>(W + H) * (n - s) / n) - y, 0, W);
    CopySpan(y, 0, e, from, m_push ? W - e : 0);
    CopySpan(y, e, W, to, -e);
  }
}
