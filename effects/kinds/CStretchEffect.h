#pragma once
// Kind 65: the picture scaled separately in x and y about its centre, placed on the screen's
// centre moved by the layer's destination; opaque, keyed or through its mask at a level.
#include "effects/CEffect.h"

class CStretchEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
};
