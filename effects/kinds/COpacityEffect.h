#pragma once
// Kinds 8 (set the opacity at once) and 9 (fade it over a count). Word 29 holds the start level,
// word 30 the target; successive fades go on from where the last one stopped.
#include "effects/CEffect.h"

class COpacityEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int index) override;
  bool Finish(EffectLayer& layer, int index) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int index) override;
  // The level drawn at the layer's current count.
  static int Level(const EffectLayer& layer);
};
