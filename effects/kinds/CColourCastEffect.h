#pragma once
// Kind 20: colour offsets growing over the count (shrinking when p4 is set), added to every pixel.
#include "effects/CEffect.h"

class CColourCastEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
