#pragma once
// Kinds 54, 61, 62, 88, 94 and 95: the whole screen in one colour (words 29..31). Kind 88 draws
// the layer's picture first.
#include "effects/CEffect.h"
#include "graphics/CBackBuffer.h"

class CSolidColourEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    layer.P(0) = Op(count, params, 0, 0);
    layer.P(1) = Op(count, params, 1, layer.P(0));
    layer.P(2) = Op(count, params, 2, layer.P(1));
    Begin(layer, 9999);
    return true;
  }
  bool DrawPicture(EffectLayer&, int) override { return m_kind == 88; }
  void DrawOver(EffectLayer& layer, int) override { CBackBuffer::ClearScreen(layer.P(0), layer.P(1), layer.P(2)); }
};
