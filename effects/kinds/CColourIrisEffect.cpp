/*
 * Fills everything outside a circle centred on (p1, p2) with the colour p5..p7, while the radius
 * moves from p3 to p4 over the count. Finish uses the end radius to decide whether the layer
 * becomes a solid colour, is handed back, or stays.
 */
#include "effects/kinds/CColourIrisEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"

bool CColourIrisEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  const double w = W(), h = H();
  layer.P(1) = Op(count, params, 1, W() / 2);
  layer.P(2) = Op(count, params, 2, H() / 2);
  layer.P(3) = Op(count, params, 3, 60);
  // The default end radius is the square root of w² + h² / 4: 684 on a 640 by 480 screen.
  layer.P(4) = Op(count, params, 4, static_cast<int>(std::lround(std::sqrt(w * w + h * h / 4))));
  layer.P(5) = Op(count, params, 5, 0);
  layer.P(6) = Op(count, params, 6, layer.P(5));
  layer.P(7) = Op(count, params, 7, layer.P(6));
  Begin(layer, duration);
  return true;
}

void CColourIrisEffect::DrawOver(EffectLayer& layer, int) {
  int s, n;
  Progress(layer, s, n);
  const long long r = std::max(1LL, layer.P(3) + (static_cast<long long>(layer.P(4)) - layer.P(3)) * s / n);
  const long long cx = layer.P(1), cy = layer.P(2);
  const int w = W(), h = H(), red = layer.P(5), green = layer.P(6), blue = layer.P(7);
  for (int y = 0; y < h; ++y) {
    const long long dy = y - cy;
    if (dy * dy > r * r) {
      CBackBuffer::FillScreenRect(0, y, w, 1, red, green, blue);
      continue;
    }
    // hw is the circle's half width on this row: r = 100 and dy = 60 give 80, so with cx = 320 the
    // columns 240..400 stay uncovered.
    const long long hw = static_cast<long long>(std::sqrt(static_cast<double>(r * r - dy * dy)) + 0.5);
    const long long left = std::clamp(cx - hw, 0LL, static_cast<long long>(w));
    const long long right = std::clamp(cx + hw + 1, 0LL, static_cast<long long>(w));
    if (left > 0) CBackBuffer::FillScreenRect(0, y, static_cast<int>(left), 1, red, green, blue);
    if (right < w) CBackBuffer::FillScreenRect(static_cast<int>(right), y, static_cast<int>(w - right), 1, red, green, blue);
    // When the span lies wholly off the screen, the clamps make left >= right and the whole row is
    // filled.
    if (left >= right) CBackBuffer::FillScreenRect(0, y, w, 1, red, green, blue);
  }
}

bool CColourIrisEffect::Finish(EffectLayer& layer, int index) {
  const long long cx = layer.P(1), cy = layer.P(2);
  // The radius that covers the screen from the centre: the distance to its farthest corner.
  const double fx = std::max(std::llabs(cx), std::llabs(W() - cx)), fy = std::max(std::llabs(cy), std::llabs(H() - cy));
  const double covering = std::sqrt(fx * fx + fy * fy);
  // An end radius of 1 or less leaves the screen all colour, so the layer becomes kind 54. A
  // radius that reaches the farthest corner covers nothing, so the layer is handed back. Any other
  // radius keeps the layer as it is.
  if (layer.P(4) <= 1) {
    const int r = layer.P(5), g = layer.P(6), b = layer.P(7);
    layer.P(0) = r, layer.P(1) = g, layer.P(2) = b;
    layer[EffectLayer::kKind] = 54;
  } else if (layer.P(4) >= covering) {
    HandBack(layer, index, 0);
  }
  return true;
}
