#pragma once
// Kind 72: the picture itself is not drawn; inside its shape the screen is shifted k columns to
// the left, k moving from p1 to p3, like a figure of glass.
#include "effects/CEffect.h"

class CGlassEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 10);
    layer.P(2) = Op(count, params, 2, 5);
    layer.P(3) = Op(count, params, 3, layer.P(1));
    layer.P(4) = Op(count, params, 4, layer.P(2));
    Begin(layer, duration);
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
};
