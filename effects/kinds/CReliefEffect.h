#pragma once
// Kind 33: every pixel blended towards an embossed version of the screen: half the difference
// to the next pixel of its row, plus 128.
#include "effects/CEffect.h"

class CReliefEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 0);
    Begin(layer, layer.P(0));
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
