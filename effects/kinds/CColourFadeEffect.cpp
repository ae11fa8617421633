/*
 * Passes the finished and remaining percents of the count, with the colour p1..p3, to
 * AdjustScreen; kind 10 passes them in one order and kind 11 in the other.
 */
#include "effects/kinds/CColourFadeEffect.h"

#include "graphics/CBackBuffer.h"

void CColourFadeEffect::DrawOver(EffectLayer& layer, int) {
  int s, n;
  Progress(layer, s, n);
  const int r = layer.P(1), g = layer.P(2), b = layer.P(3);
  const int done = static_cast<int>(100LL * s / n), left = static_cast<int>(100LL * (n - s) / n);
  if (m_kind == 10) {
    if (s < n) CBackBuffer::AdjustScreen(done, left, r, g, b);
  } else {
    CBackBuffer::AdjustScreen(left, done, r, g, b);
  }
}

bool CColourFadeEffect::Finish(EffectLayer& layer, int index) {
  if (m_kind == 10) {
    HandBack(layer, index, 0);
  } else {
    const int r = layer.P(1), g = layer.P(2), b = layer.P(3);
    // r, g and b are read first because these writes overwrite their words; the layer then goes on
    // as kind 54 with the colour in p0..p2.
    layer.P(0) = r, layer.P(1) = g, layer.P(2) = b;
    layer[EffectLayer::kKind] = 54;
  }
  return true;
}
