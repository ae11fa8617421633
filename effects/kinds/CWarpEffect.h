#pragma once
// Kind 81: the picture drawn in vertical strips between seven control columns; each control point
// sways up and down with the counter and the strips between them follow.
#include <vector>

#include "effects/CEffect.h"

class CWarpEffect : public CEffect {
 public:
  static constexpr int kPoints[7] = {0, 90, 215, 255, 421, 511, 639};
  CWarpEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }

 private:
  std::vector<int> m_rise;  // per picture column, how far it is moved down
};
