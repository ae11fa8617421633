#pragma once
// Kind 40: this layer's picture fades out and the other layer's picture fades in, each through
// its own mask, over the back buffer; at the end the two exchange their pictures.
#include "effects/CEffect.h"

class CMaskCrossFadeEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int index) override;
  // The weights (in 256ths) of this picture and of the other at the layer's count.
  static void Weights(const EffectLayer& layer, int& a, int& b);
};
