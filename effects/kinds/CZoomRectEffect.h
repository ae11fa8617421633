#pragma once
// Kind 36: a screen-sized picture zoomed between a rectangle and the whole screen; the two
// exact half and quarter sizes at rest are filtered instead of sampled.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CZoomRectEffect : public CEffect {
 public:
  CZoomRectEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }

 private:
  std::vector<std::int32_t> m_columns;
};
