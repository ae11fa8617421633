#pragma once
// The percent curves of the transition layer (kind 59), also used by the opacity fade (kind 9):
// step s of n from the start percent b to the end percent e, with split tick v.
#include "effects/CEffectPixels.h"

class CTransitionCurve {
 public:
  // Curves 0..4 give a percent clamped to 0..100 (curve 0 the linear ramp); others give 100.
  static int Percent(int curve, int b, int e, int v, int s, int n) {
    if (n < 1) n = 1;
    const long long B = b, E = e, S = s, N = n;
    const long long w = N - v < 1 ? 1 : N - v;
    const long long V = v < 1 ? 1 : v;
    long long p;
    switch (curve) {
      case 0: p = B + CEffectPixels::RoundUp(S * (E - B), N); break;
      case 1: p = s < v ? B : B + CEffectPixels::RoundUp((E - B) * (S - v), w); break;
      case 2: p = s < v ? B + CEffectPixels::RoundUp(S * (E - B), V) : E; break;
      case 3: p = s < v ? B + CEffectPixels::RoundUp(S * (E - B), V) : E + CEffectPixels::RoundUp((B - E) * (S - v), w); break;
      case 4:
        if (s < v)
          p = B + CEffectPixels::RoundUp(S * (E - B), V);
        else if (s < w)
          p = E;
        else
          p = E + CEffectPixels::RoundUp((S - w) * (B - E), V);
        break;
      default: return 100;
    }
    return CEffectPixels::Clamp(p, 0, 100);
  }
  // The percent a count ends on: the start for curves 3 and 4, else the end.
  static int FinalPercent(int curve, int b, int e) { return (curve == 3 || curve == 4) ? b : e; }
};
