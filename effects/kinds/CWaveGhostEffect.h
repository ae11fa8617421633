#pragma once
// Kind 22: each row of a band blended with itself shifted sideways by a sum of three cosine
// waves of the row and the counter.
#include "effects/CEffect.h"

class CWaveGhostEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void Update(EffectLayer& layer, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  static int Offset(const EffectLayer& layer, int row, int height);
  // Every pixel x of a row becomes floor(5 * own / 8) + floor(3 * partner / 8) per byte with
  // partner x + g, where that lies inside the row.
  static void BlendRow(std::uint32_t* row, int width, int g);
};
