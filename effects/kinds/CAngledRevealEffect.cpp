/*
 * Reveals the layer's masked picture on one side of a slanted line that sweeps across the screen.
 * Start stores p0 as the duration, p1 as the angle clamped to -90..90, and p3 and p4 as the point
 * the line passes through. Each frame, DrawOver works out one screen column limit for each
 * destination row. It then hands the picture to DrawRowsUpTo when p6 is 1, and to DrawRowsFrom for
 * any other p6. m_limits is scratch space that only ever grows.
 */
#include "effects/kinds/CAngledRevealEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CPicture.h"

bool CAngledRevealEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int defaults[7] = {20, 0, 100, W() / 2, H() / 2, 2, 1};
  for (int k = 0; k < 7; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  layer.P(1) = std::clamp(layer.P(1), -90, 90);
  Begin(layer, layer.P(0));
  return true;
}

void CAngledRevealEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !pic->HasMask()) return;
  const int h = std::clamp(layer[EffectLayer::kDest + 3], 0, pic->Height());
  if (h <= 0) return;
  if (m_limits.size() < static_cast<std::size_t>(h)) m_limits.resize(static_cast<std::size_t>(h));
  int s, n;
  Progress(layer, s, n);
  // The line passes through (p3, p4) shifted sideways from one screen width to the left to one
  // to the right over the count; at +-90 degrees it is almost level.
  const double slope = std::tan(std::clamp(layer.P(1), -89, 89) * 3.14159265358979 / 180);
  // At s = 0 the line sits one screen width W left of (p3, p4), and at s = n it sits W to the
  // right; with W = 640 and s = n / 2 the shift is 0 and the line passes through the point itself.
  const double shift = -W() + 2.0 * W() * s / n;
  for (int r = 0; r < h; ++r) {
    const double y = layer[EffectLayer::kDest + 1] + static_cast<double>(r);
    // The clamp keeps the near-level case inside int range before the cast.
    m_limits[r] = static_cast<int>(std::clamp(layer.P(3) + shift + (y - layer.P(4)) * slope, -1e6, 1e6));
  }
  const int sx = layer[EffectLayer::kSource], sy = layer[EffectLayer::kSource + 1];
  const int dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1], w = layer[EffectLayer::kDest + 2];
  if (layer.P(6) == 1)
    CEffectPixels::DrawRowsUpTo(*pic, sx, sy, w, h, dx, dy, m_limits.data());
  else
    CEffectPixels::DrawRowsFrom(*pic, sx, sy, w, h, dx, dy, m_limits.data());
}
