#pragma once
// Kind 15: five slanted bright bands over the top half of the screen that brighten over the count
// and go dark for a frame or two now and then.
#include "effects/CEffect.h"

class CLightBandsEffect : public CEffect {
 public:
  struct SBand {
    bool on = false;
    int frames = 0;
    int left = 0, slant = 0, base = 0;
  };
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  // One frame of a band's on and off clock.
  static void Step(SBand& band);
  const SBand& Band(int k) const { return m_bands[k]; }

 private:
  SBand m_bands[5];
};
