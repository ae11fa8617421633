#pragma once
// Kind 64: the picture turned by an angle and scaled about its centre, both moving over the
// count, sampled with 16.16 steps, through its mask when it has one.
#include "effects/CEffect.h"

class CRotateZoomEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
};
