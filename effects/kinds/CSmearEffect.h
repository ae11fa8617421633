#pragma once
// Kind 32: every row below row r becomes a copy of row r, r moving up (p1 = 0) or down.
#include "effects/CEffect.h"

class CSmearEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 0);
    Begin(layer, duration);
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int index) override {
    if (layer.P(1) != 1) return false;
    HandBack(layer, index, 0);
    return true;
  }
};
