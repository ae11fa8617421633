/*
 * Fades the layer's picture. Start sets the start level P0, the target P1 and the curve operands
 * P3 to P5. DrawOver draws the picture, opaque or keyed, at the level CTransitionCurve gives for
 * the current count. Finish decides from the final level whether the layer shows fully, switches
 * off or stays faded.
 */
#include "effects/kinds/COpacityEffect.h"

#include "effects/CTransitionCurve.h"
#include "graphics/CPicture.h"

bool COpacityEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (m_kind == 8) {
    const int level = Op(count, params, 0, 0);
    // Kind 8 sets the start and the target alike and runs a single count, so the level applies at
    // once.
    layer.P(0) = layer.P(1) = level;
    layer.P(3) = layer.P(4) = layer.P(5) = 0;
    Begin(layer, 1);
    return true;
  }
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 50);
  // Operand 2 defaults to the current P0, which Finish leaves at the previous final level.
  layer.P(0) = Op(count, params, 2, layer.P(0));
  layer.P(3) = Op(count, params, 3, 0);
  layer.P(4) = Op(count, params, 4, 0);
  layer.P(5) = Op(count, params, 5, 0);
  Begin(layer, duration);
  return true;
}

int COpacityEffect::Level(const EffectLayer& layer) {
  return CTransitionCurve::Percent(layer.P(3), layer.P(0), layer.P(1), layer.P(4), layer.Counter(),
                                   layer.Limit() < 1 ? 1 : layer.Limit());
}

void COpacityEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  const int level = Level(layer);
  const int dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const int sx = layer[EffectLayer::kSource], sy = layer[EffectLayer::kSource + 1];
  const int w = layer[EffectLayer::kDest + 2], h = layer[EffectLayer::kDest + 3];
  if (layer[EffectLayer::kOpaque])
    pic->DrawFaded(dx, dy, sx, sy, w, h, level);
  else
    pic->DrawKeyedFaded(dx, dy, sx, sy, w, h, level);
}

bool COpacityEffect::Finish(EffectLayer& layer, int index) {
  const int final = CTransitionCurve::FinalPercent(layer.P(3), layer.P(0), layer.P(1));
  if (final >= 100) {
    // At full opacity the kind word is cleared and the layer is reported finished.
    layer[EffectLayer::kKind] = 0;
    return true;
  }
  if (final <= 0) {
    SwitchOff(layer, index);
    return true;
  }
  // The layer stays faded at the final level.
  layer.P(0) = final;
  if (m_kind == 8) layer.P(1) = final;
  return false;
}
