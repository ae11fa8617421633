/*
 * Start stores the bars' final heights, top p1 and bottom p2, and their colour p3..p5; DrawOver
 * grows both heights in step with the count's progress s / n and fills each bar, capped at the
 * screen height.
 */
#pragma once
// Kind 68: bars growing from the top and the bottom of the screen in a colour.
#include "effects/CEffect.h"
#include "graphics/CBackBuffer.h"

class CLetterboxEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    layer.P(1) = Op(count, params, 1, 100);
    // The bottom height defaults to the top one and each channel to the one before, so with only
    // the duration given both bars end 100 rows high and black.
    layer.P(2) = Op(count, params, 2, layer.P(1));
    layer.P(3) = Op(count, params, 3, 0);
    layer.P(4) = Op(count, params, 4, layer.P(3));
    layer.P(5) = Op(count, params, 5, layer.P(4));
    Begin(layer, duration);
    return true;
  }
  void DrawOver(EffectLayer& layer, int) override {
    int s, n;
    Progress(layer, s, n);
    const long long top = static_cast<long long>(s) * layer.P(1) / n, bottom = static_cast<long long>(s) * layer.P(2) / n;
    const int h = H();
    if (top > 0) CBackBuffer::FillScreenRect(0, 0, W(), static_cast<int>(top < h ? top : h), layer.P(3), layer.P(4), layer.P(5));
    if (bottom > 0) {
      const int rows = static_cast<int>(bottom < h ? bottom : h);
      CBackBuffer::FillScreenRect(0, h - rows, W(), rows, layer.P(3), layer.P(4), layer.P(5));
    }
  }
};
