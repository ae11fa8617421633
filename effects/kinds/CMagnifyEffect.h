#pragma once
// Kind 74: the whole screen blended with a copy of itself magnified about a moving centre.
#include "effects/CEffect.h"

class CMagnifyEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
};
