/*
 * Start stores seventeen operands and starts the count. Frame turns the layer's counter into a
 * frame index. DrawOver draws the picture of slot p7 + frame at the destination and source words
 * of the manager layer with that same number. Update wraps the counter at p16, when p16 is
 * positive, so the sequence repeats.
 */
#include "effects/kinds/CSequenceEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CPicture.h"

bool CSequenceEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[7] = {20, 4, 1, 0, 0, 100, 100};
  // Operands 0..6 default to a duration of 20, four frames, one tick per frame, no looping, p4 =
  // 0, and 100 for p5 and p6.
  for (int k = 0; k < 7; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  // The nine slot operands p7..p15 default to -1.
  for (int k = 7; k <= 15; ++k) layer.P(k) = Op(count, params, k, -1);
  layer.P(16) = Op(count, params, 16, 0);
  Begin(layer, layer.P(0));
  return true;
}

int CSequenceEffect::Frame(const EffectLayer& layer) {
  // The counter is held at Limit - 1, so after the count ends the last frame stays. Example: p2 =
  // 3 and counter 7 give frame 2; looping with p1 = 2 turns that into 0.
  const long long shown = std::min<long long>(layer.Counter(), static_cast<long long>(layer.Limit()) - 1);
  if (shown < 0) return -1;
  long long f = shown / std::max(1, layer.P(2));
  if (layer.P(3) > 0) f = CEffectPixels::Mod(f, std::max(1, layer.P(1)));
  // Frames at or past p1, or past 8, show nothing.
  return (f < layer.P(1) && f <= 8) ? static_cast<int>(f) : -1;
}

void CSequenceEffect::DrawOver(EffectLayer& layer, int) {
  const int f = Frame(layer);
  if (f < 0) return;
  const long long slot = static_cast<long long>(layer.P(7)) + f;
  // The slot doubles as a layer index, so it must lie inside the manager's layers.
  if (slot < 0 || slot >= CEffectManager::kLayers) return;
  CPicture* pic = SlotPicture(static_cast<int>(slot));
  const EffectLayer* place = m_manager->Layer(static_cast<int>(slot));
  if (!pic || !place) return;
  // The last draw argument is 1 when p4 is nonzero, otherwise 0.
  pic->Draw((*place)[EffectLayer::kDest], (*place)[EffectLayer::kDest + 1], (*place)[EffectLayer::kSource],
            (*place)[EffectLayer::kSource + 1], (*place)[EffectLayer::kDest + 2], (*place)[EffectLayer::kDest + 3],
            layer.P(4) != 0);
}

void CSequenceEffect::Update(EffectLayer& layer, int) {
  if (layer.P(16) > 0) layer[EffectLayer::kCounter] = static_cast<std::int32_t>(CEffectPixels::Mod(layer.Counter(), layer.P(16)));
}
