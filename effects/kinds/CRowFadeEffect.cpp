#include "effects/kinds/CRowFadeEffect.h"

#include <algorithm>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CRowFadeEffect::CRowFadeEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_levels.assign(static_cast<std::size_t>(std::max(H(), 1)), 256);
}

bool CRowFadeEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int H = this->H();
  static constexpr int kDefaults[11] = {20, 0, 50, 100, 100, 50, 0, 100, 200, 280, 380};
  for (int k = 0; k < 11; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(7) = std::clamp(layer.P(7), 0, H);
  for (int k = 8; k <= 10; ++k) layer.P(k) = std::clamp(layer.P(k), layer.P(k - 1), H);
  const int bounds[6] = {0, layer.P(7), layer.P(8), layer.P(9), layer.P(10), H};
  for (int r = 0; r < 5; ++r) {
    const long long a = bounds[r], b = bounds[r + 1], u = layer.P(1 + r), v = layer.P(2 + r);
    for (long long i = a; i < b; ++i)
      m_levels[static_cast<std::size_t>(i)] = CEffectPixels::Clamp((u + (i - a) * (v - u) / (b - a)) * 256 / 100, 0, 256);
  }
  Begin(layer, layer.P(0));
  return true;
}

void CRowFadeEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const long long W = this->W(), H = this->H();
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long sx = layer[EffectLayer::kSource], sy = layer[EffectLayer::kSource + 1];
  const long long w = layer[EffectLayer::kDest + 2], h = layer[EffectLayer::kDest + 3];
  const std::uint32_t key = pic->Pixels()[0];
  for (long long r = 0; r < h; ++r) {
    const long long y = dy + r, py = sy + r;
    if (y < 0 || y >= H || py < 0 || py >= pic->Height()) continue;
    const int L = m_levels[static_cast<std::size_t>(y)];
    if (L == 0) continue;
    const long long x0 = std::max({0LL, dx, dx - sx}), x1 = std::min({W, dx + w, dx - sx + pic->Width()});
    const std::uint32_t* s = pic->Pixels() + py * pic->Width() + sx - dx;
    std::uint32_t* d = CBackBuffer::Pixels() + y * W;
    for (long long x = x0; x < x1; ++x) {
      const std::uint32_t p = s[x];
      if (p == key) continue;
      if (L == 256) {
        d[x] = p;
        continue;
      }
      std::uint32_t out = 0;
      for (int k = 0; k < 32; k += 8)
        out |= ((((p >> k) & 0xFF) * static_cast<std::uint32_t>(L) >> 8) + (((d[x] >> k) & 0xFF) * (256u - L) >> 8)) << k;
      d[x] = out;
    }
  }
}
