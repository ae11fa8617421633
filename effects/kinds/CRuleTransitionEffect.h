#pragma once
// Kind 60: a transition through a rule picture: bright rule pixels change first; a larger
// softness gives a harder edge.
#include "effects/CEffect.h"

class CRuleTransitionEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int) override;
  // The weight of the target for each rule byte 0..255 at step s of n.
  static void WeightTable(int softness, int s, int n, std::uint16_t* table);
};
