#pragma once
// Kind 51: up to 20 discs and rings of added colour along a line whose ends move over the count.
#include "effects/CEffect.h"

class CDiscsEffect : public CEffect {
 public:
  struct SDisc {
    int place = 0, radius = 16, inner = 0, red = 0, green = 0, blue = 0, timer = 0;
    bool ring = false;
  };
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  const SDisc& Disc(int i) const { return m_discs[i]; }
  int Count() const { return m_count; }
  // Adds the colour over a disc (or a ring: skipping the inner radius) centred at (x, y).
  void DrawDisc(const SDisc& disc, long long x, long long y) const;

 private:
  SDisc m_discs[20];
  int m_count = 0;
};
