#include "effects/kinds/CWarpEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CPicture.h"

bool CWarpEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int defaults[12] = {20, 100, 100, W() / 2, H() / 2, 30, 15, 15, 15, 0, 0, 100};
  for (int k = 0; k < 12; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  Begin(layer, layer.P(0));
  return true;
}

void CWarpEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  // The control columns are spread over the picture's width (they describe a 640-pixel one);
  // point k moves by p5 pixels times p1 percent on a wave of period p6 + k * p7 ticks, damped by
  // p11 percent over the count.
  int s, n;
  Progress(layer, s, n);
  const double damp = 1 - (1 - std::clamp(layer.P(11), 0, 100) / 100.0) * s / n;
  double shift[7];
  for (int k = 0; k < 7; ++k) {
    const double period = std::max(1.0, layer.P(6) + static_cast<double>(k) * layer.P(7));
    shift[k] = std::clamp(static_cast<double>(layer.P(5)) * layer.P(1) / 100.0 * damp *
                              std::sin(6.28318 * (layer.Counter() + static_cast<double>(k) * layer.P(8)) / period),
                          -1e5, 1e5);
  }
  const int pw = pic->Width();
  for (int k = 0; k < 6; ++k) {
    const int x0 = kPoints[k] * pw / 640, x1 = kPoints[k + 1] * pw / 640 + (k == 5 ? pw - 639 * pw / 640 : 0);
    for (int x = x0; x < x1; ++x) {
      const double t = x1 > x0 ? (x - x0) / static_cast<double>(x1 - x0) : 0;
      const int dy = static_cast<int>(shift[k] + (shift[k + 1] - shift[k]) * t);
      pic->Draw(layer[EffectLayer::kDest] + x, layer[EffectLayer::kDest + 1] + dy, x, 0, 1, pic->Height(), 0);
    }
  }
}
