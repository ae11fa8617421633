#pragma once
// Kind 63: the layer's picture as a sheet of cells played one after another while the cell
// moves from one place to another, opaque, transparent or blended at a moving level.
#include "effects/CEffect.h"

class CSpriteAnimationEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  void Update(EffectLayer& layer, int) override;
  // The cell shown at the layer's count.
  static long long Cell(const EffectLayer& layer);
};
