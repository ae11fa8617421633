#pragma once
// Kind 75: the picture shows while p1 <= counter < p1 + p2. Outside that window it shows only
// until the first tick after the start, which marks the layer (word 32).
#include "effects/CEffect.h"

class CVisibilityEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 0);
    layer.P(2) = Op(count, params, 2, 1);
    layer.P(3) = 0;
    Begin(layer, duration);
    return true;
  }
  void Tick(EffectLayer& layer, int) override { layer.P(3) = 1; }
  bool DrawPicture(EffectLayer& layer, int) override {
    const long long c = layer.Counter(), first = layer.P(1), end = first + layer.P(2);
    return (c >= first && c < end) || layer.P(3) == 0;
  }
};
