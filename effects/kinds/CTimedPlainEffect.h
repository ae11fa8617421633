#pragma once
// Kind 52: the plain picture for p0 ticks; at the end the second source and the move end become
// the current source and destination.
#include "effects/CEffect.h"

class CTimedPlainEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(0) = duration;
    Begin(layer, duration);
    return true;
  }
  bool Finish(EffectLayer& layer, int) override {
    layer.CopyRect(EffectLayer::kSource, EffectLayer::kSource2);
    layer.CopyRect(EffectLayer::kDest, EffectLayer::kMoveEnd);
    return false;
  }
};
