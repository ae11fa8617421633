#pragma once
// Kind 90: while the count runs the picture blinks as a silhouette in a colour on odd counter
// values; otherwise it is drawn transparent.
#include "effects/CEffect.h"

class CSilhouetteBlinkEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 255);
    layer.P(2) = Op(count, params, 2, layer.P(1));
    layer.P(3) = Op(count, params, 3, layer.P(2));
    Begin(layer, layer.P(0));
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
};
