#pragma once
// Kind 77: the picture blurred over a box that grows or shrinks along a curve; box sums slide
// over the rows and columns, so a frame costs the same for every box size.
#include <cstdint>
#include <vector>

#include "effects/CEffect.h"

class CBlurEffect : public CEffect {
 public:
  CBlurEffect(CEffectManager* manager, int kind);
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  // The curve of this kind: step s of n from start to end with a shape, a split tick and a bend.
  static int Curve(int shape, int split, int bend, int s, int n, int start, int end);
  // The box (g, h) of the layer's count.
  static void Box(const EffectLayer& layer, int& g, int& h);

 private:
  std::vector<std::uint16_t> m_sums;   // per picture column and byte: the sum over the box rows
  std::vector<std::uint16_t> m_totals; // per picture column and byte: the running total of m_sums
  std::vector<std::int32_t> m_starts;  // per output column: where its box starts
};
