/*
 * Draws the picture row by row, lowered by e rows that grow with the count to the full height,
 * each row shifted sideways by a random amount.
 */
#include "effects/kinds/CFallingJitterEffect.h"

#include "platform/CRandom.h"
#include "graphics/CPicture.h"

void CFallingJitterEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  int s, n;
  Progress(layer, s, n);
  const int h = H();
  const int e = static_cast<int>(static_cast<long long>(s) * h / n);
  for (int y = e; y < h; ++y) {
    const int jitter = CRandom::Next() % 16 - 8;
    pic->Draw(jitter, y, 0, y - e, W(), 1, 0);
  }
}
