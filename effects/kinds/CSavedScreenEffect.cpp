/*
 * Shows the saved screen while the counter is above 0 or p4 is set. At counter 0 it shows the
 * layer's picture at its destination, or clears the screen to the colour p1..p3 when the layer has
 * no picture.
 */
#include "effects/kinds/CSavedScreenEffect.h"

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CSavedScreenEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (!m_manager->SavedScreen()) return false;
  const int duration = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 0);
  // A single colour operand fills all three parts.
  layer.P(2) = Op(count, params, 2, layer.P(1));
  layer.P(3) = Op(count, params, 3, layer.P(2));
  layer.P(4) = Op(count, params, 4, 0);
  Begin(layer, duration);
  return true;
}

void CSavedScreenEffect::DrawOver(EffectLayer& layer, int) {
  if (layer.Counter() > 0 || layer.P(4)) {
    // After a save is loaded in a new session there is no saved screen yet: nothing to show.
    if (CPicture* saved = m_manager->SavedScreen()) saved->Draw(0, 0, 0, 0, W(), H(), 0);
    return;
  }
  if (CPicture* pic = LayerPicture(layer)) {
    pic->Draw(layer[EffectLayer::kDest], layer[EffectLayer::kDest + 1], 0, 0, pic->Width(), pic->Height(), 0);
  } else if (!layer.HasPicture()) {
    CBackBuffer::ClearScreen(layer.P(1), layer.P(2), layer.P(3));
  }
}
