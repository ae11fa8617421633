#pragma once
// Kind 39: the picture drawn as four tiles that wrap around the screen, scrolling to rest.
#include "effects/CEffect.h"

class CScrollTileEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 32);
    layer.P(2) = Op(count, params, 2, 0);
    Begin(layer, duration);
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int index) override {
    HandBack(layer, index, 0);
    return true;
  }
};
