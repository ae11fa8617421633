#pragma once
// Kind 37: the picture's rectangle moving from the whole screen to p1..p4 (or back with p5),
// scaled to fill the screen.
#include "effects/CEffect.h"

class CZoomInEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
