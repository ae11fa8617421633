#include "effects/kinds/CRecedingScrollEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CRecedingScrollEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[8] = {20, 0, 0, 24, -1, 100, 20, 2};
  for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  Begin(layer, layer.P(0));
  return true;
}

CPicture* CRecedingScrollEffect::Source(const EffectLayer& layer) const {
  const int slot = layer.P(4);
  return slot == -1 ? LayerPicture(layer) : (slot >= 0 && slot < CEffectManager::kLayers ? SlotPicture(slot) : nullptr);
}

void CRecedingScrollEffect::Row(const EffectLayer& layer, int j, int ph, int& row, int& opacity) {
  const double o = layer.P(5) / 100.0, a = layer.P(6) / 100.0;
  double picture, level;
  if (a == 0 || o <= 0) {
    // Without acceleration the rows keep their spacing and their full opacity.
    picture = j - o * layer.Counter();
    level = 1;
  } else {
    const double u = std::sqrt(std::max(0.0, o * o + 2 * a * j));
    picture = o * (u - o) / a - o * layer.Counter();
    level = u > 0 ? o / u : 1;
  }
  row = static_cast<int>(CEffectPixels::Mod(static_cast<long long>(std::clamp(picture + 0.5, -1e15, 1e15)), std::max(ph, 1)));
  opacity = std::clamp(static_cast<int>(level * 256 + 0.5), 0, 256);
}

void CRecedingScrollEffect::Update(EffectLayer& layer, int) {
  CPicture* pic = Source(layer);
  const long long speed = layer.P(5);
  if (!pic || speed <= 0) return;
  const long long h = pic->Height(), travelled = static_cast<long long>(layer.Counter()) * speed / 100;
  if (travelled >= h) layer[EffectLayer::kCounter] = static_cast<std::int32_t>((travelled % h) * 100 / speed);
}

void CRecedingScrollEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = Source(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const long long W = this->W(), H = this->H();
  int mode = layer.P(7);
  if (mode == 2 && !pic->HasMask()) mode = 1;
  const long long x0 = std::max(0, layer.P(1)), x1 = std::min<long long>(W, static_cast<long long>(layer.P(1)) + pic->Width());
  const std::uint32_t key = pic->Pixels()[0];
  for (long long j = 0; j < layer.P(3); ++j) {
    const long long y = static_cast<long long>(layer.P(2)) + j;
    if (y < 0) continue;
    if (y >= H) break;
    int row, opacity;
    Row(layer, static_cast<int>(j), pic->Height(), row, opacity);
    const std::uint32_t* s = pic->Pixels() + static_cast<long long>(row) * pic->Width() - layer.P(1);
    const std::uint8_t* m = mode == 2 ? pic->Mask() + static_cast<long long>(row) * pic->Width() - layer.P(1) : nullptr;
    std::uint32_t* d = CBackBuffer::Pixels() + y * W;
    for (long long x = x0; x < x1; ++x) {
      if (mode == 1 && s[x] == key) continue;
      const unsigned t = m ? static_cast<unsigned>(opacity) * m[x] / 255 : static_cast<unsigned>(opacity);
      if (t == 0) continue;
      std::uint32_t out = 0;
      for (int k = 0; k < 32; k += 8) out |= ((((s[x] >> k) & 0xFF) * t + ((d[x] >> k) & 0xFF) * (256 - t)) >> 8) << k;
      d[x] = out;
    }
  }
}
