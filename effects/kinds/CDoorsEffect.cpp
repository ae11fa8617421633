/*
 * Draws opening doors each frame: after p3 ticks of the count the two halves of the layer's
 * picture slide apart, the picture of slot p1 fills the widening gap, and the innermost p2 columns
 * of each door are tinted with black.
 */
#include "effects/kinds/CDoorsEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

void CDoorsEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* doors = LayerPicture(layer);
  const int slot = layer.P(1);
  CPicture* inside = slot >= 0 && slot < CEffectManager::kLayers ? SlotPicture(slot) : nullptr;
  const int W = this->W(), H = this->H();
  long long n = std::max(1, layer.Limit()) - std::max(0, layer.P(3)), s = layer.Counter() - std::max(0, layer.P(3));
  if (n < 1) n = 1;
  s = std::clamp(s, 0LL, n);
  // With W 640, n 20 and s 5, open is 320 * 5 / 20 = 80.
  const int half = W / 2, open = static_cast<int>(half * s / n);
  if (inside) inside->Draw(half - open, 0, half - open, 0, 2 * open, H, 0);
  if (doors) {
    doors->Draw(-open, 0, 0, 0, half, H, 0);
    doors->Draw(half + open, 0, half, 0, W - half, H, 0);
  }
  const int edge = std::clamp(layer.P(2), 0, half);
  if (open > 0 && edge > 0) {
    CBackBuffer::TintScreenRect(half - open - edge, 0, edge, H, 0, 0, 0, 50);
    CBackBuffer::TintScreenRect(half + open, 0, edge, H, 0, 0, 0, 50);
  }
}
