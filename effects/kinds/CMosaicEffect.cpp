/*
 * Pixelates a rectangle of the back buffer. Start stores the count, the block size, the
 * rectangle's corner and its extent in the layer words. Each DrawOver clips the rectangle to the
 * screen, refills both offset tables with fresh random values, and paints every block in the
 * colour of one pixel inside it, so the pattern changes from frame to frame.
 */
#include "effects/kinds/CMosaicEffect.h"

#include <algorithm>

#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

bool CMosaicEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 10000);
  layer.P(1) = Op(count, params, 1, 16);
  layer.P(2) = Op(count, params, 2, 16);
  layer.P(3) = Op(count, params, 3, 0);
  layer.P(4) = Op(count, params, 4, 0);
  layer.P(5) = Op(count, params, 5, W());
  layer.P(6) = Op(count, params, 6, H());
  Begin(layer, duration);
  return true;
}

void CMosaicEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  const int bw = std::max(1, layer.P(1)), bh = std::max(1, layer.P(2));
  const long long x0 = std::max(0, layer.P(3)), y0 = std::max(0, layer.P(4));
  // The far edge comes from the unclipped corner, so a rectangle at x -10 with width 50 covers
  // columns 0 to 39, and the grid of blocks starts at the clipped corner.
  const long long x1 = std::min<long long>(W(), static_cast<long long>(layer.P(3)) + layer.P(5));
  const long long y1 = std::min<long long>(H(), static_cast<long long>(layer.P(4)) + layer.P(6));
  if (x0 >= x1 || y0 >= y1) return;
  for (int k = 0; k < 101; ++k) {
    m_offsetX[k] = CRandom::Next() % bw;
    m_offsetY[k] = CRandom::Next() % bh;
  }
  std::uint32_t* px = CBackBuffer::Pixels();
  const int w = W();
  int k = 0;
  for (long long by = y0; by < y1; by += bh) {
    const long long ey = std::min(by + bh, y1);
    for (long long bx = x0; bx < x1; bx += bw, k = (k + 1) % 101) {
      const long long ex = std::min(bx + bw, x1);
      // The picked pixel stays inside the (possibly cut) block.
      const long long sx = std::min(bx + m_offsetX[k], ex - 1), sy = std::min(by + m_offsetY[k], ey - 1);
      // The picked pixel lies in this block, which is not filled yet, so its colour is never one
      // already written by an earlier block.
      const std::uint32_t c = px[sy * w + sx];
      for (long long y = by; y < ey; ++y) std::fill(px + y * w + bx, px + y * w + ex, c);
    }
  }
}
