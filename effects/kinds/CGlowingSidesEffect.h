#pragma once
// Kind 26: the left and right sides of the screen glow, brightening towards the screen's edges
// beyond two swaying edges that close in over the top and bottom 100 rows.
#include "effects/CEffect.h"

class CGlowingSidesEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int, const std::int32_t*, int) override {
    Begin(layer, 99999);
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  // The two edges of row y at frame t.
  static void Edges(int y, int t, int width, int height, int& left, int& right);

 private:
  int m_frame = 0;
};
