#pragma once
// Kinds 87 (a moving tinted ellipse) and 89 (a moving tinted ring): radii, centres and colour
// offsets run from their start to their end values between a delay and an end margin.
#include "effects/CEffect.h"

class CSpotlightEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
};
