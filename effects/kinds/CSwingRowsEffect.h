#pragma once
// Kinds 92 (swinging rows: a swing to the right and back, strongest at the top or the bottom,
// with an optional ripple) and 93 (row waves inside a band of the screen), both drawn with the
// row-shift draw through the picture's mask.
#include <vector>

#include "effects/CEffect.h"

class CSwingRowsEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void Update(EffectLayer& layer, int) override;
  void DrawOver(EffectLayer& layer, int index) override;
  // Kind 92's swing t at the layer's count.
  static double Swing(const EffectLayer& layer);

 private:
  std::vector<int> m_offsets;
};
