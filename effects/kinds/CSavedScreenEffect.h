#pragma once
// Kind 2: the saved screen of kind 73 (once the count runs, or at once with p4), before that the
// layer's picture opaque, or without a picture a solid colour.
#include "effects/CEffect.h"

class CSavedScreenEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
