#include "effects/wipes/CIrisWipe.h"

#include <cmath>

#include "graphics/CBackBuffer.h"

void CIrisWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  const long long R = static_cast<long long>(m_close ? n - s : s) * 400 / n;
  const CPicture* inside = m_close ? from : to;
  const CPicture* outside = m_close ? to : from;
  for (int y = 0; y < H; ++y) {
    const long long d = y - H / 2, radicand = R * R - d * d;
    int h = radicand > 0 ? static_cast<int>(std::sqrt(static_cast<double>(radicand)) + 0.5) : 0;
    if (h > W / 2) h = W / 2;
    CopySpan(y, 0, W / 2 - h, outside);
    CopySpan(y, W / 2 - h, W / 2 + h, inside);
    CopySpan(y, W / 2 + h, W, outside);
  }
}
