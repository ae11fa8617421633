#pragma once
// Kind 69: the picture drawn with its pixels displaced along the direction from a centre by
// rings of waves that travel outwards and fade with the distance. The direction of every screen
// pixel from the centre is kept in a table made once per centre.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CRippleEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;

 private:
  void BuildTable(int cx, int cy);

  // Per screen pixel: the unit direction from the centre (x and y in 1/256) and the distance.
  std::vector<std::int16_t> m_dirX, m_dirY;
  std::vector<std::uint16_t> m_distance;
  int m_cx = -1000000, m_cy = -1000000;
};
