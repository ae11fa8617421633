#include "effects/kinds/CMaskCrossFadeEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CMaskCrossFadeEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (count < 2) return false;
  layer.P(0) = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 0);
  layer.P(2) = Op(count, params, 2, 100);
  layer.P(3) = Op(count, params, 3, layer.P(2));
  Begin(layer, layer.P(0));
  return true;
}

void CMaskCrossFadeEffect::Weights(const EffectLayer& layer, int& a, int& b) {
  long long n = layer.Limit(), s = layer.Counter();
  if (n < 1) n = s = 1;
  s = std::clamp(s, 0LL, n);
  const long long r = std::clamp(((n - s) * 100 + n / 2) / n, 0LL, 100LL);
  const long long L = layer.P(2) + ((static_cast<long long>(layer.P(3)) - layer.P(2)) * s + n / 2) / n;
  const long long e = std::clamp(r * L / 100, 0LL, 100LL), f = std::clamp(L * (100 - r) / 100, 0LL, 100LL);
  a = static_cast<int>(std::min((e * 256 + 50) / 100, 256LL));
  b = static_cast<int>(std::min((f * 256 + 50) / 100, 256LL));
}

void CMaskCrossFadeEffect::DrawOver(EffectLayer& layer, int) {
  const EffectLayer* other = m_manager->Layer(layer.P(1));
  if (!other || !CBackBuffer::Exists()) return;
  CPicture* one = LayerPicture(layer);
  CPicture* two = LayerPicture(*other);
  if (!one || !two || !one->HasMask() || !two->HasMask()) return;
  int a, b;
  Weights(layer, a, b);
  const int W = this->W(), H = this->H();
  const long long sx = layer[EffectLayer::kSource], sy = layer[EffectLayer::kSource + 1];
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long stride = one->Width();
  // Both pictures are read with this picture's rows: the other must be as large.
  const long long otherPixels = static_cast<long long>(two->Width()) * two->Height();
  for (long long r = 0; r < layer[EffectLayer::kDest + 3]; ++r) {
    const long long y = dy + r, py = sy + r;
    if (y < 0 || y >= H || py < 0 || py >= one->Height()) continue;
    const long long c0 = std::max({0LL, dx, dx - sx}), c1 = std::min({static_cast<long long>(W), dx + layer[EffectLayer::kDest + 2],
                                                                       dx - sx + one->Width()});
    for (long long x = c0; x < c1; ++x) {
      const long long at = py * stride + sx + (x - dx);
      if (at >= otherPixels) break;
      const int m1 = one->Mask()[at], m2 = two->Mask()[at];
      if (m1 == 0 && m2 == 0) continue;
      const long long u = m1 == 255 ? 64LL * a : m1 * a / 4, v = m2 == 255 ? 64LL * b : m2 * b / 4;
      std::uint32_t& q = CBackBuffer::Pixels()[y * W + x];
      const std::uint32_t x1 = one->Pixels()[at], x2 = two->Pixels()[at];
      std::uint32_t out = 0;
      for (int k = 0; k < 32; k += 8) {
        long long c = ((x1 >> k) & 0xFF) * u / 16384 + ((x2 >> k) & 0xFF) * v / 16384;
        if (u + v != 16384) c += static_cast<long long>((q >> k) & 0xFF) * (16384 - u - v) / 16384;
        out |= static_cast<std::uint32_t>(CEffectPixels::Clamp(c, 0, 255)) << k;
      }
      q = out;
    }
  }
}

bool CMaskCrossFadeEffect::Finish(EffectLayer& layer, int index) {
  layer[EffectLayer::kCounter] = layer.Limit();
  const int otherIndex = layer.P(1);
  if (!m_manager->Layer(otherIndex) || otherIndex == index) return true;
  m_manager->SwapPictures(index, otherIndex);
  m_manager->SetLayerKind(otherIndex, 66);
  const int end = layer.P(3);
  if (end == 100) {
    layer[EffectLayer::kKind] = 0;
  } else {
    // Kind 8 at the end level: start and target both hold it and no curve is left over.
    layer[EffectLayer::kKind] = 8;
    layer.P(0) = layer.P(1) = end;
    layer.P(3) = layer.P(4) = layer.P(5) = 0;
  }
  return true;
}
