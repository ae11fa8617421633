#pragma once
// Kind 43: a rectangle of the screen cut into blocks, each filled with one of its own pixels
// picked through a table of 101 random offsets made anew every frame.
#include "effects/CEffect.h"

class CMosaicEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }

 private:
  int m_offsetX[101] = {}, m_offsetY[101] = {};
};
