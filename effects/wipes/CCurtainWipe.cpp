#include "effects/wipes/CCurtainWipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"

void CCurtainWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int a = s * 36 / n;
  const int g = std::clamp(a - 15, 0, 20), h = std::max(19 - a, 0), m = 20 - g - h;
  if (m < 0) DebugOutput("Error in Curtain()");
  const int first = a < 15 ? a + 1 : 15;
  for (int y = 0; y < CBackBuffer::Height(); ++y) {
    int x = 0;
    CopySpan(y, 0, g * 32, to);
    x = g * 32;
    for (int k = 0; k < m; ++k) {
      const int k2 = std::clamp(first - k, 0, 16);
      for (int half = 0; half < 2; ++half, x += 16) {
        CopySpan(y, x, x + k2, to);
        CopySpan(y, x + k2, x + 16, from);
      }
    }
    if (m < 0) x = g * 32;
    CopySpan(y, std::max(x, 640 - h * 32), 640, from);
  }
}
