#pragma once
// Kind 76: the picture displaced along one of four directions and averaged over a window along
// it, both growing with the progress of the count.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CDirectionalSmearEffect : public CEffect {
 public:
  CDirectionalSmearEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  // The shaped progress percent of the layer's count.
  static int Percent(const EffectLayer& layer);

 private:
  std::vector<std::uint16_t> m_sums;
  std::vector<std::int32_t> m_starts;
};
