/*
 * Picks a shake offset from the ticks left and shifts the whole screen by it, sideways or
 * vertically.
 */
#include "effects/kinds/CShakeEffect.h"

#include "effects/CEffectPixels.h"

int CShakeEffect::Offset(const EffectLayer& layer) {
  static constexpr int kOffsets[4] = {-16, -12, 16, 12};
  // Example: Limit 20 and counter 18 leave 2, which gives 16.
  return kOffsets[CEffectPixels::Mod(static_cast<long long>(layer.Limit()) - layer.Counter(), 4)];
}

void CShakeEffect::DrawOver(EffectLayer& layer, int) {
  const int d = Offset(layer);
  if (layer.P(1) == 0)
    CEffectPixels::ShiftScreen(d, 0);
  else
    CEffectPixels::ShiftScreen(0, d);
}
