#pragma once
// Kind 18: the whole screen shaken sideways (p1 = 0) or up and down by -16, -12, 16, 12 pixels
// in turn, counted from the end of the count.
#include "effects/CEffect.h"

class CShakeEffect : public CEffect {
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
    HandBack(layer, index, 0);
    return true;
  }
  static int Offset(const EffectLayer& layer);
};
