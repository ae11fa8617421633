#pragma once
// Kind 71: up to 600 soft dots of added (or taken away) colour that rise from an emitter and
// drift; each dot is an 8x8 block whose strength falls off from its centre.
#include "effects/CEffect.h"

class CSoftDotsEffect : public CEffect {
 public:
  struct SDot {
    int x = 0, y = 0;  // 1/16 pixel
    int vx = 0, vy = 0;
  };
  static constexpr int kDots = 600;
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  // Draws one dot centred at (x, y) with the strengths and the level u (0..100).
  static void DrawDot(int x, int y, const int* strength, int u);

 private:
  void Birth(SDot& dot) const;

  SDot m_dots[kDots];
  int m_motion[3] = {100, 100, 100};
  int m_emitter[2] = {0, 0};
};
