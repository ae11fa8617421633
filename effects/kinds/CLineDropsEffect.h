#pragma once
// Kind 13: slanted drops of single pixels in a colour, like rain. The drops belong to the
// instance and are set up afresh at every start.
#include "effects/CEffect.h"

class CLineDropsEffect : public CEffect {
 public:
  struct SDrop {
    long long x = 0;  // 1/256 pixel
    long long y = 0;  // rows
    int slant = 0, speed = 1, length = 1;
  };
  static constexpr int kMaxDrops = 150;
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  void Birth(SDrop& drop);
  // Draws one drop in the colour of the operands.
  void DrawDrop(const SDrop& drop) const;
  SDrop& Drop(int i) { return m_drops[i]; }
  int Count() const { return m_count; }

 private:
  SDrop m_drops[kMaxDrops];
  int m_count = 0;
  int m_op[7] = {30, 0, 60, 80, 255, 255, 255};
};
