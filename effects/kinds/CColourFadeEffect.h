#pragma once
// Kinds 10 (fade in from a colour) and 11 (fade out to a colour), over the whole screen.
#include "effects/CEffect.h"

class CColourFadeEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 0);
    layer.P(2) = Op(count, params, 2, layer.P(1));
    layer.P(3) = Op(count, params, 3, layer.P(2));
    Begin(layer, layer.P(0));
    return true;
  }
  void DrawOver(EffectLayer& layer, int index) override;
  bool Finish(EffectLayer& layer, int index) override;
};
