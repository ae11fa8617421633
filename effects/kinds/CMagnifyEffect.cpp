/*
 * Blends the back buffer with a magnified copy of itself. The centre moves from p7,p8 to p1,p2,
 * the zoom in percent from p4 to p3 and the copy's share in percent from p6 to p5, each
 * interpolated by the count's progress; after the count ends drawing stops unless p9 is set. Each
 * quadrant around the centre is filled from the screen itself with 16.16 fixed-point steps.
 */
#include "effects/kinds/CMagnifyEffect.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"

bool CMagnifyEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = std::clamp(Op(count, params, 1, W / 2), 1, W - 2);
  layer.P(2) = std::clamp(Op(count, params, 2, H / 2), 1, H - 2);
  layer.P(3) = Op(count, params, 3, 105);
  layer.P(4) = Op(count, params, 4, layer.P(3));
  layer.P(5) = Op(count, params, 5, 20);
  layer.P(6) = Op(count, params, 6, layer.P(5));
  layer.P(7) = Op(count, params, 7, layer.P(1));
  layer.P(8) = Op(count, params, 8, layer.P(2));
  layer.P(9) = Op(count, params, 9, 0);
  Begin(layer, duration);
  return true;
}

void CMagnifyEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  const int W = this->W(), H = this->H();
  long long n = std::max(1, layer.Limit()), s = std::clamp<long long>(layer.Counter(), 0, n);
  if (s >= n && !layer.P(9)) return;
  // The centre is kept on the screen whatever the record says.
  const long long cx = std::clamp<long long>(layer.P(7) + (static_cast<long long>(layer.P(1)) - layer.P(7)) * s / n, 0, W);
  const long long cy = std::clamp<long long>(layer.P(8) + (static_cast<long long>(layer.P(2)) - layer.P(8)) * s / n, 0, H);
  double z = layer.P(4) + (static_cast<double>(layer.P(3)) - layer.P(4)) * s / n;
  if (z < 100) z = 100;
  const long long L = layer.P(6) + (static_cast<long long>(layer.P(5)) - layer.P(6)) * s / n;
  // a and b are the copy's and the screen's weights in 256ths: L 20 gives a 51 and b 204.
  const int a = static_cast<int>(std::clamp(L * 256 / 100, 0LL, 256LL));
  const int b = static_cast<int>(std::clamp((100 - L) * 256 / 100, 0LL, 256LL));
  struct SQuadrant {
    long long cornerX, cornerY, dirX, dirY, u, v;
    double srcX, srcY;
  };
  // k is the share of the distance to the centre that the source spans: z 200 gives k 0.5, so the
  // top-left quadrant reads from halfway between corner and centre, shown twice as large.
  const double k = 100.0 / z;
  const SQuadrant quadrants[4] = {
      {0, 0, 1, 1, cx, cy, cx - cx * k, cy - cy * k},
      {W - 1, 0, -1, 1, W - cx, cy, cx + (W - cx) * k, cy - cy * k},
      {0, H - 1, 1, -1, cx, H - cy, cx - cx * k, cy + (H - cy) * k},
      {W - 1, H - 1, -1, -1, W - cx, H - cy, cx + (W - cx) * k, cy + (H - cy) * k},
  };
  std::uint32_t* px = CBackBuffer::Pixels();
  const long long maxX = static_cast<long long>(W) * 65536 - 1, maxY = static_cast<long long>(H) * 65536 - 1;
  for (const SQuadrant& q : quadrants) {
    // A quadrant is empty when the centre lies on the screen's edge.
    if (q.u <= 0 || q.v <= 0) continue;
    const long long x0 = std::clamp(static_cast<long long>(q.srcX * 65536), 0LL, maxX);
    const long long y0 = std::clamp(static_cast<long long>(q.srcY * 65536), 0LL, maxY);
    const long long stepX = static_cast<long long>((cx - q.srcX) / q.u * 65536);
    const long long stepY = static_cast<long long>((cy - q.srcY) / q.v * 65536);
    for (long long j = 0; j < q.v; ++j) {
      const long long sy = (y0 + j * stepY) >> 16;
      if (sy < 0 || sy >= H) continue;
      // Each quadrant is walked from its corner toward the centre; since z is at least 100, k is
      // at most 1 and every source pixel lies nearer the centre, so it is read before it is
      // overwritten.
      std::uint32_t* d = px + (q.cornerY + q.dirY * j) * W;
      const std::uint32_t* srow = px + sy * W;
      long long sx = x0;
      std::uint32_t* dst = d + q.cornerX;
      const long long dir = q.dirX;
      const std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
      for (long long i = 0; i < q.u; ++i, sx += stepX) {
        const long long column = std::clamp(sx >> 16, 0LL, static_cast<long long>(W - 1));
        const std::uint32_t src = srow[column];
        std::uint32_t& own = dst[dir * i];
        const std::uint32_t o = own;
        // Two bytes per multiply: each product stays below 65536, so the lanes never meet.
        const std::uint32_t even = (((src & 0x00FF00FFu) * ua + (o & 0x00FF00FFu) * ub) >> 8) & 0x00FF00FFu;
        const std::uint32_t odd = ((((src >> 8) & 0x00FF00FFu) * ua + ((o >> 8) & 0x00FF00FFu) * ub) >> 8) & 0x00FF00FFu;
        own = even | odd << 8;
      }
    }
  }
}
