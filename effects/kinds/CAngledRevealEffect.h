#pragma once
// Kind 86: the picture revealed through its mask on one side of a slanted line that sweeps
// across the screen over the count.
#include <vector>

#include "effects/CEffect.h"

class CAngledRevealEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;

 private:
  std::vector<int> m_limits;
};
