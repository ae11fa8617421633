/*
 * Draws a curtain down the screen in blocks of 32 rows, each split into two 16-row halves. Blocks
 * above the wave show the target and blocks below it the source; blocks inside the wave show a
 * target strip that shrinks by one row per block.
 */
#include "effects/wipes/CCurtain2Wipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "platform/CPlatform.h"
#include "platform/Geometry.h"

namespace {
// Blocks of 32 rows down the whole screen (the last one cut at the bottom); the wave of partial
// blocks is 15 steps long.
constexpr int kBlocks = (kScreenHeight + 31) / 32;
}  // namespace

void CCurtain2Wipe::Run(CPicture* from, CPicture* to, int s, int n, const int*, const int*) {
  if (!Prepare(from, to, s, n)) return;
  const int W = std::min(CBackBuffer::Width(), kScreenWidth), H = std::min(CBackBuffer::Height(), kScreenHeight);
  // The wave starts at a = 0 and has cleared the last block at a = kBlocks + 15. For example, a =
  // 3 gives no full block and four partial ones, whose halves show 4, 3, 2 and 1 target rows.
  const int a = static_cast<int>(static_cast<long long>(s) * (kBlocks + 15) / n);
  const int full = std::clamp(a - 15, 0, kBlocks), q = std::max(kBlocks - 1 - a, 0);
  const int partial = kBlocks - q - full;
  const int t = a < 15 ? a + 1 : 15;
  auto rows = [&](int y0, int y1, const CPicture* p) {
    // Rows are clipped to the buffer height, so the last block may end past the bottom.
    for (int y = std::max(y0, 0); y < std::min(y1, H); ++y) CopySpan(y, 0, W, p);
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
  rows(std::max(y, (kBlocks - q) * 32), kBlocks * 32, from);
}
