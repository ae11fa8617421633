/*
 * Draws the layer's picture rotated and scaled about its centre, offset by (p3, p4), by mapping
 * every screen pixel in a clipped square back into the picture. As the count advances, the angle
 * moves from p2 to p1 degrees and the zoom percent from p6 to p7; a nonzero p8 inverts the zoom.
 */
#include "effects/kinds/CRotateZoomEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CRotateZoomEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // p1 angle at the end, p2 at the start, p3 and p4 centre offsets, p5 (not used), p6 zoom at the
  // start, p7 at the end, p8 reciprocal zoom; up to fifteen operands after the duration.
  static constexpr int kDefaults[9] = {20, 0, 0, 0, 0, 0, 100, 100, 0};
  const int duration = Op(count, params, 0, 20);
  for (int k = 1; k <= 15; ++k) layer.P(k) = Op(count, params, k, k < 9 ? kDefaults[k] : 0);
  Begin(layer, duration);
  return true;
}

void CRotateZoomEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  const double angle = (layer.P(2) + (static_cast<double>(layer.P(1)) - layer.P(2)) * s / n) * 3.14159265358979 / 180;
  double zoom = std::max(1.0, layer.P(6) + (static_cast<double>(layer.P(7)) - layer.P(6)) * s / n);
  // With p8 set the zoom becomes 10000 / zoom, so 50 percent turns into 200. Both forms stay at
  // least 1, keeping 100 / zoom finite.
  if (layer.P(8)) zoom = std::max(1.0, 10000 / zoom);
  const double pw = pic->Width(), ph = pic->Height();
  const double cx = layer[EffectLayer::kDest] + pw / 2 + layer.P(3), cy = layer[EffectLayer::kDest + 1] + ph / 2 + layer.P(4);
  // Half the picture's diagonal, scaled, bounds every rotated corner. For a 200 x 100 picture at
  // 100 percent the square reaches about 113.8 pixels from the centre.
  const double reach = std::hypot(pw, ph) / 2 * zoom / 100 + 2;
  const long long W = this->W(), H = this->H();
  const long long x0 = std::max(0LL, static_cast<long long>(cx - reach)), x1 = std::min(W, static_cast<long long>(cx + reach) + 1);
  const long long y0 = std::max(0LL, static_cast<long long>(cy - reach)), y1 = std::min(H, static_cast<long long>(cy + reach) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  // Screen to picture: turn back by the angle and divide by the zoom, in 16.16 steps.
  const double k = 100 / zoom, c = std::cos(angle) * k, sn = std::sin(angle) * k;
  const long long dux = static_cast<long long>(c * 65536), dvx = static_cast<long long>(-sn * 65536);
  const long long duy = static_cast<long long>(sn * 65536), dvy = static_cast<long long>(c * 65536);
  const std::uint8_t* mask = pic->Mask();
  const std::uint32_t* src = pic->Pixels();
  const long long iw = pic->Width(), ih = pic->Height();
  for (long long y = y0; y < y1; ++y) {
    // u and v are the 16.16 picture coordinates of the row's first pixel; each step right adds dux
    // to u and dvx to v.
    long long u = static_cast<long long>(((x0 - cx) * c + (y - cy) * sn + pw / 2) * 65536);
    long long v = static_cast<long long>((-(x0 - cx) * sn + (y - cy) * c + ph / 2) * 65536);
    std::uint32_t* __restrict d = CBackBuffer::Pixels() + y * W;
    for (long long x = x0; x < x1; ++x, u += dux, v += dvx) {
      const long long px = u >> 16, py = v >> 16;
      // Negative coordinates become huge as unsigned, so this one test rejects both sides.
      if (static_cast<unsigned long long>(px) >= static_cast<unsigned long long>(iw) ||
          static_cast<unsigned long long>(py) >= static_cast<unsigned long long>(ih))
        continue;
      const long long at = py * iw + px;
      const std::uint32_t sp = src[at];
      // Without a mask every pixel counts as opaque. Mask 0 leaves the screen pixel, and values in
      // between blend with weights a and 256 - a.
      const std::uint32_t a = mask ? mask[at] : 255u;
      if (a == 255)
        d[x] = sp;
      else if (a)
        d[x] = CEffectPixels::Weigh(sp, d[x], a, 256 - a);
    }
    (void)duy, (void)dvy;
  }
}
