#pragma once
// Kind 48: the picture falls down out of the screen, every row jittering sideways by -8..7.
#include "effects/CEffect.h"

class CFallingJitterEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 50);
    Begin(layer, layer.P(0));
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int index) override {
    SwitchOff(layer, index);
    return true;
  }
};
