#pragma once
// Kind 23: every row shifted sideways by a cosine of the row (three periods over the screen)
// whose amplitude runs from p1 to p2 and whose phase turns with the counter.
#include "effects/CEffect.h"

class CWobbleEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 60);
    layer.P(1) = Op(count, params, 1, 1);
    layer.P(2) = Op(count, params, 2, 64);
    Begin(layer, duration);
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
