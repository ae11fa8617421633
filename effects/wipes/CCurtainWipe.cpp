#include "effects/wipes/CCurtainWipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/Geometry.h"

namespace {
// Blocks of 32 columns across the whole screen; the wave of partial blocks is 16 steps long, so
// the curtain takes one step per block plus 16.
constexpr int kBlocks = (kScreenWidth + 31) / 32;
}  // namespace

void CCurtainWipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int a = static_cast<int>(static_cast<long long>(s) * (kBlocks + 16) / n);
  const int g = std::clamp(a - 15, 0, kBlocks), h = std::max(kBlocks - 1 - a, 0), m = kBlocks - g - h;
  if (m < 0) DebugOutput("Error in Curtain()");
  const int first = a < 15 ? a + 1 : 15;
  const int rows = std::min(CBackBuffer::Height(), kScreenHeight);
  for (int y = 0; y < rows; ++y) {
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
    CopySpan(y, std::max(x, (kBlocks - h) * 32), kBlocks * 32, from);
  }
}
