#include "effects/kinds/CPerspectiveEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CPerspectiveEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  static constexpr int kEnd[5] = {0, 0, 0, 100, 100};
  for (int k = 1; k <= 4; ++k) layer.P(k) = Op(count, params, k, kEnd[k]);
  layer.P(5) = Op(count, params, 5, 0);
  for (int k = 6; k <= 9; ++k) layer.P(k) = Op(count, params, k, layer.P(k - 5));
  layer.P(10) = Op(count, params, 10, 0);
  layer.P(11) = Op(count, params, 11, H());
  layer.P(12) = Op(count, params, 12, layer.P(10));
  layer.P(13) = Op(count, params, 13, layer.P(11));
  Begin(layer, duration);
  return true;
}

void CPerspectiveEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  auto at = [&](int start, int end) { return layer.P(start) + (static_cast<double>(layer.P(end)) - layer.P(start)) * s / n; };
  // The two angles atan2(p1, p3) and atan2(p2, p3) give the slant of the left edge at the top and
  // at the bottom; p3 is also the depth (100: no crowding); p4 the width in percent.
  const double a = at(6, 1), b = at(7, 2), depth = std::max(1.0, at(8, 3)), scale = std::max(1.0, at(9, 4));
  const double top = std::atan2(a, depth), bottom = std::atan2(b, depth);
  const long long first = std::clamp(static_cast<long long>(at(12, 10)), 0LL, static_cast<long long>(H()));
  const long long last = std::clamp(static_cast<long long>(at(13, 11)), first, static_cast<long long>(H()));
  if (last <= first) return;
  const double k = depth / 100;  // 1: rows evenly spread
  const long long pw = pic->Width(), ph = pic->Height(), W = this->W();
  const long long dw = std::max(1LL, static_cast<long long>(pw * scale / 100));
  for (long long y = first; y < last; ++y) {
    const double t = (y - first + 0.5) / static_cast<double>(last - first);
    const double v = t * k / (1 + t * (k - 1));  // perspective: rows of the far edge crowd together
    const long long py = std::clamp(static_cast<long long>(v * ph), 0LL, ph - 1);
    const double slant = std::tan(top + (bottom - top) * t) * 100;
    const long long left = layer[EffectLayer::kDest] + static_cast<long long>(std::clamp(slant, -1e6, 1e6));
    const std::uint32_t* src = pic->Pixels() + py * pw;
    std::uint32_t* d = CBackBuffer::Pixels() + y * W;
    const long long x0 = std::max(0LL, left), x1 = std::min(W, left + dw);
    if (x0 >= x1) continue;
    // The source column (x - left) * pw / dw, stepped without a division per pixel.
    const long long whole = pw / dw, part = pw % dw;
    long long q = (x0 - left) * pw / dw, r = (x0 - left) * pw % dw;
    for (long long x = x0; x < x1; ++x) {
      d[x] = src[q];
      q += whole, r += part;
      if (r >= dw) ++q, r -= dw;
    }
  }
}
