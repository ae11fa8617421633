#pragma once
// Kind 84: opening doors: the layer's picture parts to both sides while the picture of slot p1
// shows in a band growing from the middle, with a dark edge of p2 pixels on each door.
#include "effects/CEffect.h"

class CDoorsEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    static constexpr int kDefaults[6] = {20, 0, 13, 0, 0, 0};
    for (int k = 0; k < 6; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
    Begin(layer, layer.P(0));
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
