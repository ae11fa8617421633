/*
 * Draws the layer's picture four times, offset by a scroll that wraps at the screen size, so the
 * four copies always tile the whole screen.
 */
#include "effects/kinds/CScrollTileEffect.h"

#include "effects/CEffectPixels.h"
#include "graphics/CPicture.h"

void CScrollTileEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  int s, n;
  Progress(layer, s, n);
  const int w = W(), h = H();
  // The offset is (n - s) * P(1) wrapped to the width; for example 25 * 32 = 800 on a width of 640
  // gives 160.
  const int ox = static_cast<int>(CEffectPixels::Mod(static_cast<long long>(n - s) * layer.P(1), w));
  const int oy = static_cast<int>(CEffectPixels::Mod(static_cast<long long>(n - s) * layer.P(2), h));
  pic->Draw(ox, oy, 0, 0, w, h, 0);
  pic->Draw(ox - w, oy, 0, 0, w, h, 0);
  pic->Draw(ox, oy - h, 0, 0, w, h, 0);
  pic->Draw(ox - w, oy - h, 0, 0, w, h, 0);
}
