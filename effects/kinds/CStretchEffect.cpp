/*
 * Start stores the operands. DrawOver interpolates the x and y scale percents and the level
 * between two values, turns the scales into a target size, and places the picture's centre,
 * shifted by P(1), P(2), on the screen centre plus the layer's destination. The scaled draw is
 * opaque, keyed, or through the picture's mask at the level.
 */
#include "effects/kinds/CStretchEffect.h"

#include <algorithm>

#include "graphics/CPicture.h"

bool CStretchEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 0);
  layer.P(2) = Op(count, params, 2, 0);
  // The scale percents default to 100, and their other ends to the first; P(9) and P(10) do the
  // same for the level.
  layer.P(3) = Op(count, params, 3, 100);
  layer.P(4) = Op(count, params, 4, 100);
  layer.P(5) = Op(count, params, 5, layer.P(3));
  layer.P(6) = Op(count, params, 6, layer.P(4));
  layer.P(7) = Op(count, params, 7, 0);
  layer.P(8) = Op(count, params, 8, 0);
  layer.P(9) = Op(count, params, 9, 100);
  layer.P(10) = Op(count, params, 10, layer.P(9));
  Begin(layer, duration);
  return true;
}

void CStretchEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  int s, n;
  Progress(layer, s, n);
  // The value moves from P(from) when s is 0 to P(to) when s equals n, so the scale goes from P(5)
  // to P(3).
  auto at = [&](int from, int to) { return layer.P(from) + (static_cast<long long>(layer.P(to)) - layer.P(from)) * s / n; };
  auto percent = [&](long long z) {
    z = std::max(1LL, z);
    // With P(8) set, the value is a divisor: z = 200 gives 10000 / 200 = 50 percent.
    return layer.P(8) ? std::max(1LL, 10000 / z) : z;
  };
  // Scales are capped at 100000 percent.
  const long long zx = std::min(percent(at(5, 3)), 100000LL), zy = std::min(percent(at(6, 4)), 100000LL);
  const long long level = at(10, 9);
  const long long pw = pic->Width(), ph = pic->Height();
  const long long dw = std::max(1LL, pw * zx / 100), dh = std::max(1LL, ph * zy / 100);
  // Example: W = 640, destination 0, pw = 200, P(1) = 0 and zx = 150 give 320 - 150 = 170; the
  // 300-pixel-wide draw is centred at 320.
  const long long cx = W() / 2 + static_cast<long long>(layer[EffectLayer::kDest]) - (pw / 2 + layer.P(1)) * zx / 100;
  const long long cy = H() / 2 + static_cast<long long>(layer[EffectLayer::kDest + 1]) - (ph / 2 + layer.P(2)) * zy / 100;
  // Far-off positions or huge sizes are not drawn.
  if (std::llabs(cx) > 1000000 || std::llabs(cy) > 1000000 || dw > 1000000 || dh > 1000000) return;
  const int mode = layer.P(7);
  // Only mode 2 with a mask uses the level; all other draws use 100.
  const bool masked = mode == 2 && pic->HasMask();
  // Mode 1 keys out the first pixel's colour even when the picture has a mask.
  pic->DrawScaled(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(dw), static_cast<int>(dh), 0, 0,
                  static_cast<int>(pw), static_cast<int>(ph), masked ? static_cast<int>(std::clamp(level, 0LL, 100LL)) : 100,
                  mode == 0 ? 0 : mode == 1 ? CPicture::kKeyed : 1);
}
