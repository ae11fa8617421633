/*
 * Starts a coloured flash and, when it finishes, turns the layer into kind 54 carrying the colour
 * in p0..p2. Each frame whose count falls in the first p1 ticks of a p1 + p2 period clears the
 * screen to p3..p5.
 */
#include "effects/kinds/CFlashEffect.h"

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"

bool CFlashEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 1);
  layer.P(2) = Op(count, params, 2, layer.P(1));
  layer.P(3) = Op(count, params, 3, 255);
  // With p4 and p5 left out, both copy p3: 128 gives the colour 128, 128, 128.
  layer.P(4) = Op(count, params, 4, layer.P(3));
  layer.P(5) = Op(count, params, 5, layer.P(4));
  Begin(layer, duration);
  return true;
}

void CFlashEffect::DrawOver(EffectLayer& layer, int) {
  const long long period = static_cast<long long>(layer.P(1)) + layer.P(2);
  // A period of 0 would divide by zero: it counts as 1.
  if (CEffectPixels::Mod(layer.Counter(), period == 0 ? 1 : period) < layer.P(1))
    CBackBuffer::ClearScreen(layer.P(3), layer.P(4), layer.P(5));
}

bool CFlashEffect::Finish(EffectLayer& layer, int) {
  const int r = layer.P(3), g = layer.P(4), b = layer.P(5);
  layer.P(0) = r, layer.P(1) = g, layer.P(2) = b;
  layer[EffectLayer::kKind] = 54;
  return true;
}
