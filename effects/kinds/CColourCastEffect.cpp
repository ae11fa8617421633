/*
 * Adds the colour offsets p1, p2 and p3, scaled by the progress of the count, to every back buffer
 * pixel through the active kernel's tone.
 */
#include "effects/kinds/CColourCastEffect.h"

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPixelKernels.h"

bool CColourCastEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 64);
  // Each defaults to the one before it, so one operand gives an even cast on all three channels.
  layer.P(2) = Op(count, params, 2, layer.P(1));
  layer.P(3) = Op(count, params, 3, layer.P(2));
  layer.P(4) = Op(count, params, 4, 0);
  Begin(layer, duration);
  return true;
}

void CColourCastEffect::DrawOver(EffectLayer& layer, int) {
  int s, n;
  Progress(layer, s, n);
  if (layer.P(4)) s = n - s;
  // With p1 = 64, s = 5 and n = 20 the offset is 16, kept within -255..255.
  auto scale = [&](int v) { return CEffectPixels::Clamp(CEffectPixels::RoundAway(static_cast<long long>(v) * s, n), -255, 255); };
  if (!CBackBuffer::Exists()) return;
  CPixelKernels::Active().tone(CBackBuffer::Pixels(), CBackBuffer::Width() * CBackBuffer::Height(), scale(layer.P(1)),
                               scale(layer.P(2)), scale(layer.P(3)));
}
