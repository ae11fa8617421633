#pragma once
// Kinds 1 and 66: the layer draws nothing. Kind 1 is never started; kind 66 counts p0 ticks.
#include "effects/CEffect.h"

class CHiddenEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(0) = duration;
    Begin(layer, duration);
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return false; }
};
