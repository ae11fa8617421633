#pragma once
// Kind 96: the picture's shape filled with rainbow colours, one per screen row, scrolling down.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CRainbowEffect : public CEffect {
 public:
  CRainbowEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void Reset(EffectLayer*, int) override { m_scroll = 0; }
  void Update(EffectLayer& layer, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  std::uint32_t RowColour(int y) const { return m_colours[static_cast<std::size_t>(y)]; }

 private:
  std::vector<std::uint32_t> m_colours;
  int m_scroll = 0;
};
