/*
 * Draws the picture with argument 1, or, on odd counter values before the limit, fills its
 * silhouette with colour p1, p2, p3.
 */
#include "effects/kinds/CSilhouetteBlinkEffect.h"

#include "graphics/CPicture.h"

void CSilhouetteBlinkEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  const int dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1], sx = layer[EffectLayer::kSource],
            sy = layer[EffectLayer::kSource + 1], w = layer[EffectLayer::kDest + 2], h = layer[EffectLayer::kDest + 3];
  // Example: counter 3 of 20 fills the silhouette; counter 4, or any counter at or past the limit,
  // draws the picture.
  if (layer.Counter() < layer.Limit() && (layer.Counter() & 1))
    pic->FillSilhouette(dx, dy, sx, sy, w, h, layer.P(1), layer.P(2), layer.P(3));
  else
    pic->Draw(dx, dy, sx, sy, w, h, 1);
}
