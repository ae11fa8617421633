#include "effects/wipes/CCurtain2Wipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"

void CCurtain2Wipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = CBackBuffer::Width();
  const int a = s * 30 / n, f = a - 15;
  const int full = std::clamp(f, 0, 15), q = f < 0 ? 14 - a : 0;
  const int partial = 15 - q - full;
  const int t = f < 0 ? a + 1 : 15;
  auto rows = [&](int y0, int y1, const CPicture* p) {
    for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y) CopySpan(y, 0, W, p);
  };
  rows(0, full * 32, to);
  int y = full * 32;
  if (partial < 0) {
    DebugOutput("Error in Curtain2()");
  } else {
    for (int k = 0; k < partial; ++k) {
      const int k2 = std::clamp(t - k, 0, 16);
      for (int half = 0; half < 2; ++half, y += 16) {
        rows(y, y + k2, to);
        rows(y + k2, y + 16, from);
      }
    }
  }
  rows(std::max(y, 480 - q * 32), 480, from);
}
