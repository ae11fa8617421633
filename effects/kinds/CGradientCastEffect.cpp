/*
 * Reads a top and a bottom colour offset and, while p13 is 0, hands GradientRows both offsets each
 * frame, scaled by the count's progress s / n.
 */
#include "effects/kinds/CGradientCastEffect.h"

#include "graphics/CBackBuffer.h"

bool CGradientCastEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int duration = Op(count, params, 0, 20);
  for (int k = 1; k <= 3; ++k) layer.P(k) = Op(count, params, k, 0);
  for (int k = 4; k <= 6; ++k) layer.P(k) = Op(count, params, k, 255);
  for (int k = 7; k <= 12; ++k) layer.P(k) = Op(count, params, k, layer.P(k - 6));
  layer.P(13) = Op(count, params, 13, 0);
  Begin(layer, duration);
  return true;
}

void CGradientCastEffect::DrawOver(EffectLayer& layer, int) {
  if (layer.P(13)) return;
  int s, n;
  Progress(layer, s, n);
  // With p1 at 100, s 5 and n 20, the top red offset drawn is 25.
  auto at = [&](int k) { return static_cast<int>(static_cast<long long>(layer.P(k)) * s / n); };
  CBackBuffer::GradientRows(0, 0, W(), H(), at(1), at(2), at(3), at(4), at(5), at(6));
}
