#pragma once
// Kind 19: a picture sequence: frame f of p1 frames (p2 ticks each, looping when p3 is set)
// shows the picture of slot p7 + f at the place of the layer of that number.
#include "effects/CEffect.h"

class CSequenceEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  void Update(EffectLayer& layer, int) override;
  // The frame shown at the layer's count, or -1 for none.
  static int Frame(const EffectLayer& layer);
};
