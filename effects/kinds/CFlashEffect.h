#pragma once
// Kind 17: the screen flashes in a colour, p1 frames on and p2 off, and stays in that colour.
#include "effects/CEffect.h"

class CFlashEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int) override;
};
