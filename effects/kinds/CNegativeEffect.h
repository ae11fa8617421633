#pragma once
// Kind 31: full contrast at the start of the count turning into the negative at its end.
#include "effects/CEffect.h"

class CNegativeEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 20);
    Begin(layer, layer.P(0));
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  // The byte table of step s of n.
  static void Table(int s, int n, std::uint8_t* table);
};
