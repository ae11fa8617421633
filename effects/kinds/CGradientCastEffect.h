#pragma once
// Kind 50: colour offsets running from the top row (p1..p3) to the bottom row (p4..p6), scaled
// by the progress of the count and added to every pixel. p13 switches the drawing off.
#include "effects/CEffect.h"

class CGradientCastEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
