#include "effects/kinds/CTwoMaskColourEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CTwoMaskColourEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  layer.P(0) = Op(count, params, 0, 20);
  layer.P(1) = std::clamp(Op(count, params, 1, 0), 0, 15);
  layer.P(2) = Op(count, params, 2, 128);
  layer.P(3) = Op(count, params, 3, layer.P(2));
  layer.P(4) = Op(count, params, 4, layer.P(3));
  for (int k = 5; k <= 7; ++k) layer.P(k) = Op(count, params, k, layer.P(k - 3));
  layer.P(8) = std::clamp(Op(count, params, 8, -1), -1, 15);
  Begin(layer, layer.P(0));
  return true;
}

void CTwoMaskColourEffect::DrawOver(EffectLayer& layer, int index) {
  if (!CBackBuffer::Exists()) return;
  long long e = layer.Limit(), s = layer.Counter();
  if (e < 1) e = 1, s = 0;
  s = std::clamp(s, 0LL, e);
  const int colour[3] = {static_cast<int>(layer.P(5) + (static_cast<long long>(layer.P(2)) - layer.P(5)) * s / e),
                         static_cast<int>(layer.P(6) + (static_cast<long long>(layer.P(3)) - layer.P(6)) * s / e),
                         static_cast<int>(layer.P(7) + (static_cast<long long>(layer.P(4)) - layer.P(7)) * s / e)};
  const int other = layer.P(1), maskLayer = layer.P(8) == -1 ? index : layer.P(8);
  const EffectLayer* lv = m_manager->Layer(other);
  const EffectLayer* lm = m_manager->Layer(maskLayer);
  if (other == -1 || !lv || !lm) return;
  CPicture* pv = LayerPicture(*lv);
  CPicture* pm = LayerPicture(*lm);
  if (!pv || !pm || !pv->HasMask() || !pm->HasMask()) return;
  // The region: both opaque boxes at their layers' destinations, cut to the screen. Mask rows
  // are stepped by each picture's own width, so every read stays inside its mask.
  auto box = [](const CPicture* p, const EffectLayer& l, long long& x0, long long& y0, long long& x1, long long& y1) {
    int left, right, top, bottom;
    p->GetOpaqueBox(left, right, top, bottom);
    x0 = l[EffectLayer::kDest] + static_cast<long long>(left), x1 = l[EffectLayer::kDest] + static_cast<long long>(right);
    y0 = l[EffectLayer::kDest + 1] + static_cast<long long>(top), y1 = l[EffectLayer::kDest + 1] + static_cast<long long>(bottom);
  };
  long long ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  box(pv, *lv, ax0, ay0, ax1, ay1);
  box(pm, *lm, bx0, by0, bx1, by1);
  const long long x0 = std::max({ax0, bx0, 0LL}), y0 = std::max({ay0, by0, 0LL});
  const long long x1 = std::min({ax1, bx1, static_cast<long long>(W())}), y1 = std::min({ay1, by1, static_cast<long long>(H())});
  const long long vdx = (*lv)[EffectLayer::kDest], vdy = (*lv)[EffectLayer::kDest + 1];
  const long long mdx = (*lm)[EffectLayer::kDest], mdy = (*lm)[EffectLayer::kDest + 1];
  for (long long y = y0; y < y1; ++y) {
    const std::uint8_t* mv = pv->Mask() + (y - vdy) * pv->Width() - vdx;
    const std::uint8_t* mm = pm->Mask() + (y - mdy) * pm->Width() - mdx;
    std::uint32_t* row = CBackBuffer::Pixels() + y * W();
    for (long long x = x0; x < x1; ++x) {
      const int V = mv[x], M = mm[x];
      // Colours beyond +-65535 saturate every byte just the same.
      if (!V || !M) continue;
      const bool whole = V == 255 && M == 255;
      const int f = V == 255 ? M : (M == 255 ? V : V * M / 256);
      std::uint32_t p = row[x], out = 0;
      for (int ch = 0; ch < 3; ++ch) {
        const int c = std::clamp(colour[2 - ch], -65535, 65535);
        const int add = whole ? c : (c >= 0 ? (c * f) >> 8 : -((-c * f) >> 8));
        out |= static_cast<std::uint32_t>(std::clamp(static_cast<int>((p >> (8 * ch)) & 0xFF) + add, 0, 255)) << (8 * ch);
      }
      row[x] = out | (p & 0xFF000000u);
    }
  }
}
