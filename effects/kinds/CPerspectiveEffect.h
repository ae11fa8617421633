#pragma once
// Kind 67: the picture mapped onto a band of rows through a perspective: rows crowd towards the
// far edge, the left edge slants from one offset to another and the width is scaled; every value
// moves from its start to its end over the count.
#include "effects/CEffect.h"

class CPerspectiveEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
};
