#pragma once
// Kind 80: the picture drawn with a level per screen row, over five ranges of rows.
#include <vector>

#include "effects/CEffect.h"

class CRowFadeEffect : public CEffect {
 public:
  CRowFadeEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  int RowLevel(int y) const { return m_levels[static_cast<std::size_t>(y)]; }

 private:
  std::vector<int> m_levels;
};
