#pragma once
// Kinds 70 (sprite particles from the cells of a picture slot, 300 for each of the 16 layers) and
// 85 (drifting soft particles in a rectangle, re-created by Refresh).
#include <vector>

#include "effects/CEffect.h"

class CParticleEffect : public CEffect {
 public:
  struct SParticle {
    int x = 0, y = 0;  // 1/16 pixel
    int vx = 0, vy = 0;
    int cell = 0, size = 0;
  };
  static constexpr int kPerLayer = 300;
  CParticleEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int index) override;
  void Update(EffectLayer& layer, int index) override;
  void DrawOver(EffectLayer& layer, int index) override;
  void Refresh(EffectLayer& layer, int index) override;
  const SParticle& Particle(int layer, int i) const { return m_particles[static_cast<std::size_t>(layer) * kPerLayer + i]; }

 private:
  void Birth(const EffectLayer& layer, SParticle& p, bool anywhere) const;
  SParticle* Of(int index) { return &m_particles[static_cast<std::size_t>(index) * kPerLayer]; }

  std::vector<SParticle> m_particles;
  int m_motion[3] = {-100, 10, 0};  // kind 70: the motion values of the last start
};
