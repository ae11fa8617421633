/*
 * Draws a rectangle of the layer's picture with an opacity per screen row, taken from the table
 * m_levels. Start fills that table from five row ranges with edges 0, p7..p10 and the screen
 * height, each interpolating linearly between two of the percents p1..p6. DrawOver only reads the
 * table, which belongs to the effect object and so reflects the latest Start.
 */
#include "effects/kinds/CRowFadeEffect.h"

#include <algorithm>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CRowFadeEffect::CRowFadeEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_levels.assign(static_cast<std::size_t>(std::max(H(), 1)), 256);
}

bool CRowFadeEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int H = this->H();
  static constexpr int kDefaults[11] = {20, 0, 50, 100, 100, 50, 0, 100, 200, 280, 380};
  for (int k = 0; k < 11; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(7) = std::clamp(layer.P(7), 0, H);
  // Each edge is clamped between the previous edge and H, so the ranges stay ordered and may be
  // empty.
  for (int k = 8; k <= 10; ++k) layer.P(k) = std::clamp(layer.P(k), layer.P(k - 1), H);
  const int bounds[6] = {0, layer.P(7), layer.P(8), layer.P(9), layer.P(10), H};
  for (int r = 0; r < 5; ++r) {
    const long long a = bounds[r], b = bounds[r + 1], u = layer.P(1 + r), v = layer.P(2 + r);
    // An empty range skips its loop, so b - a is never zero below. With the defaults, range 0
    // covers rows 0..99 going from 0 to 50 percent, so row 50 gets 25 percent, stored as 25 * 256
    // / 100 = 64.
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
    // Columns are limited by the screen, the destination width and the picture width, since s[x]
    // reads picture column x - dx + sx.
    const long long x0 = std::max({0LL, dx, dx - sx}), x1 = std::min({W, dx + w, dx - sx + pic->Width()});
    const std::uint32_t* s = pic->Pixels() + py * pic->Width() + sx - dx;
    std::uint32_t* d = CBackBuffer::Pixels() + y * W;
    long long x = x0;
#if defined(__SSE2__)
    // Full-level rows go to the scalar loop, which copies without blending.
    if (L < 256) {
      // Four pixels a step; the key colour keeps the screen's pixel.
      const __m128i zero = _mm_setzero_si128(), vkey = _mm_set1_epi32(static_cast<int>(key));
      const __m128i a = _mm_set1_epi16(static_cast<short>(L)), b = _mm_set1_epi16(static_cast<short>(256 - L));
      auto half = [&](__m128i pp, __m128i dd) {
        // Each channel is p * L / 256 plus d * (256 - L) / 256, each part rounded down on its own.
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(pp, a), 8), _mm_srli_epi16(_mm_mullo_epi16(dd, b), 8));
      };
      for (; x + 4 <= x1; x += 4) {
        const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(pv, zero), _mm_unpacklo_epi8(dv, zero)),
                                               half(_mm_unpackhi_epi8(pv, zero), _mm_unpackhi_epi8(dv, zero)));
        const __m128i keyed = _mm_cmpeq_epi32(pv, vkey);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_and_si128(keyed, dv), _mm_andnot_si128(keyed, mixed)));
      }
    }
#endif
    for (; x < x1; ++x) {
      const std::uint32_t p = s[x];
      if (p == key) continue;
      if (L == 256) {
        d[x] = p;
        continue;
      }
      d[x] = CEffectPixels::Weigh(p, d[x], static_cast<std::uint32_t>(L), 256u - static_cast<std::uint32_t>(L));
    }
  }
}
