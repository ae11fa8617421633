#pragma once
// Kind 28: everything outside a circle whose radius moves from p3 to p4 filled with a colour.
#include "effects/CEffect.h"

class CColourIrisEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int index) override;
};
