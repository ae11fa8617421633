#pragma once
// Kind 29: grey noise in 2x2 blocks over a rectangle, half of it renewed every frame, written
// opaque or blended at a level that moves over the count.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CNoiseEffect : public CEffect {
 public:
  CNoiseEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  static std::uint32_t RandomWord();
  // The blend level in 256ths at the layer's count (above 256 opaque, 0 or less nothing).
  static int Level(const EffectLayer& layer);

 private:
  std::vector<std::uint32_t> m_table;
  int m_phase = 0;
};
