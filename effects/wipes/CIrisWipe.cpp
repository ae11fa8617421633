/*
 * Draws a centred circle whose radius grows with the step (open) or shrinks (close). Each row
 * copies the chord inside the circle from one picture and both sides outside it from the other.
 */
#include "effects/wipes/CIrisWipe.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "platform/Geometry.h"

namespace {
// The smallest radius whose circle about the screen's centre covers the corners.
constexpr long long CoveringRadius() {
  // Counts up to the ceiling of the half-diagonal at compile time; for example, halves of 4 and 3
  // give 5.
  const long long w = kScreenWidth / 2, h = kScreenHeight / 2;
  long long r = 0;
  while (r * r < w * w + h * h) ++r;
  return r;
}
constexpr long long kFullRadius = CoveringRadius();
}  // namespace

void CIrisWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  constexpr int W = kScreenWidth, H = kScreenHeight;
  const long long R = static_cast<long long>(m_close ? n - s : s) * kFullRadius / n;
  const CPicture* inside = m_close ? from : to;
  const CPicture* outside = m_close ? to : from;
  const int rows = std::min(CBackBuffer::Height(), H);
  for (int y = 0; y < rows; ++y) {
    const long long d = y - H / 2, radicand = R * R - d * d;
    // The half chord is rounded, then capped at half the width, because on the centre rows the
    // covering radius exceeds W/2.
    int h = radicand > 0 ? static_cast<int>(std::sqrt(static_cast<double>(radicand)) + 0.5) : 0;
    if (h > W / 2) h = W / 2;
    CopySpan(y, 0, W / 2 - h, outside);
    CopySpan(y, W / 2 - h, W / 2 + h, inside);
    CopySpan(y, W / 2 + h, W, outside);
  }
}
