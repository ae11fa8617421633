#pragma once
// Kind 78: a signed colour added where the masks of two layers' pictures overlap, weighted by
// both masks; the colour moves from its start to its end value over the count.
#include "effects/CEffect.h"

class CTwoMaskColourEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int index) override;
};
