/*
 * Adds a signed colour to the back buffer where the masks of two layers' pictures overlap: layer
 * p1 and mask layer p8, which is this layer when p8 is -1. The colour moves linearly from p5..p7
 * to p2..p4 over the count. Each pixel's weight comes from both mask bytes. Each frame builds a
 * 257-entry table of packed per-channel additions, indexed by that weight, and applies it with
 * saturation, two pixels at a time under SSE2 and one at a time otherwise.
 */
#include "effects/kinds/CTwoMaskColourEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CTwoMaskColourEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  layer.P(0) = Op(count, params, 0, 20);
  layer.P(1) = std::clamp(Op(count, params, 1, 0), 0, 15);
  layer.P(2) = Op(count, params, 2, 128);
  // Each default follows the value before it, so with only p2 given all six colour words equal p2
  // and the colour stays constant.
  layer.P(3) = Op(count, params, 3, layer.P(2));
  layer.P(4) = Op(count, params, 4, layer.P(3));
  for (int k = 5; k <= 7; ++k) layer.P(k) = Op(count, params, k, layer.P(k - 3));
  // -1 selects this layer's own picture as the mask; any other value is a layer index of 0..15.
  layer.P(8) = std::clamp(Op(count, params, 8, -1), -1, 15);
  Begin(layer, layer.P(0));
  return true;
}

void CTwoMaskColourEffect::DrawOver(EffectLayer& layer, int index) {
  if (!CBackBuffer::Exists()) return;
  long long e = layer.Limit(), s = layer.Counter();
  // A limit under 1 draws the start colour p5..p7.
  if (e < 1) e = 1, s = 0;
  s = std::clamp(s, 0LL, e);
  // Linear steps taken in long long: with p5 = 0, p2 = 128, s = 5 and e = 20, the first channel is
  // 0 + 128 * 5 / 20 = 32. Because of the table's colour[2 - ch], p2/p5 fills the top lane (red),
  // p3/p6 green and p4/p7 blue.
  const int colour[3] = {static_cast<int>(layer.P(5) + (static_cast<long long>(layer.P(2)) - layer.P(5)) * s / e),
                         static_cast<int>(layer.P(6) + (static_cast<long long>(layer.P(3)) - layer.P(6)) * s / e),
                         static_cast<int>(layer.P(7) + (static_cast<long long>(layer.P(4)) - layer.P(7)) * s / e)};
  const int other = layer.P(1), maskLayer = layer.P(8) == -1 ? index : layer.P(8);
  const EffectLayer* lv = m_manager->Layer(other);
  const EffectLayer* lm = m_manager->Layer(maskLayer);
  if (other == -1 || !lv || !lm) return;
  CPicture* pv = LayerPicture(*lv);
  CPicture* pm = LayerPicture(*lm);
  // Both pictures need masks, because every pixel reads one byte from each.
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
  // The intersection of the two boxes and the screen: a box at 100..300 and a mask box at 200..500
  // give columns 200..300. An empty result skips the row loop.
  const long long x0 = std::max({ax0, bx0, 0LL}), y0 = std::max({ay0, by0, 0LL});
  const long long x1 = std::min({ax1, bx1, static_cast<long long>(W())}), y1 = std::min({ay1, by1, static_cast<long long>(H())});
  const long long vdx = (*lv)[EffectLayer::kDest], vdy = (*lv)[EffectLayer::kDest + 1];
  const long long mdx = (*lm)[EffectLayer::kDest], mdy = (*lm)[EffectLayer::kDest + 1];
  // What each channel gets for every factor f (entry 256: both masks 255, the colour whole),
  // kept within +-255, which saturates a byte just the same; as 16-bit lanes for blue, green,
  // red and the untouched top byte.
  std::uint64_t add[257];
  for (int f = 0; f <= 256; ++f) {
    std::uint64_t lanes = 0;
    for (int ch = 0; ch < 3; ++ch) {
      // With c held to ±65535 and f at most 255, c * f still fits in an int.
      const int c = std::clamp(colour[2 - ch], -65535, 65535);
      // Negatives are scaled on their absolute value so that both signs round toward zero: c = 100
      // with f = 100 gives 39, and c = -100 gives -39, not -40.
      const int v = std::clamp(f == 256 ? c : (c >= 0 ? (c * f) >> 8 : -((-c * f) >> 8)), -255, 255);
      // The uint16 cast keeps two's complement, so the 16-bit add subtracts a negative lane. The
      // fourth lane stays 0, so the top byte is unchanged.
      lanes |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)) << (16 * ch);
    }
    add[f] = lanes;
  }
  // Without branches: where a mask is 0 the factor is 0 and the pixel keeps its bytes.
  auto factor = [](int V, int M) {
    // Scaled product of the two mask bytes: V = 128 and M = 64 give 32. If either is 0, f is 0 and
    // table entry 0 adds nothing.
    int f = (V * M) >> 8;
    // When one mask is fully opaque the other passes through exactly: V = 255 and M = 128 give
    // 128, not 127.
    f = V == 255 ? M : f;
    f = M == 255 ? V : f;
    // Only when both bytes are 255 is the colour applied whole, through entry 256.
    return (V & M) == 255 ? 256 : f;
  };
  for (long long y = y0; y < y1; ++y) {
    // Offset by the layer's destination so that index x is the screen column: mv[x] reads mask
    // column x - vdx of mask row y - vdy.
    const std::uint8_t* mv = pv->Mask() + (y - vdy) * pv->Width() - vdx;
    const std::uint8_t* mm = pm->Mask() + (y - mdy) * pm->Width() - mdx;
    std::uint32_t* row = CBackBuffer::Pixels() + y * W();
    long long x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Two pixels per pass. Their 8 bytes are widened to 16-bit lanes and added to the two table
    // entries, with pixel x in the low half. They are packed back to bytes with unsigned
    // saturation, which clamps each result to 0..255.
    for (; x + 2 <= x1; x += 2) {
      const __m128i a = _mm_set_epi64x(static_cast<long long>(add[factor(mv[x + 1], mm[x + 1])]),
                                       static_cast<long long>(add[factor(mv[x], mm[x])]));
      const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x)), zero);
      const __m128i sum = _mm_add_epi16(p, a);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(sum, sum));
    }
#endif
    // The odd last pixel, or every pixel without SSE2. Each lane is sign-extended through int16
    // and clamped, which matches the vector path.
    for (; x < x1; ++x) {
      const std::uint64_t a = add[factor(mv[x], mm[x])];
      const std::uint32_t p = row[x];
      std::uint32_t out = p & 0xFF000000u;
      for (int ch = 0; ch < 3; ++ch) {
        const int v = static_cast<int>((p >> (8 * ch)) & 0xFF) + static_cast<std::int16_t>(a >> (16 * ch));
        out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << (8 * ch);
      }
      row[x] = out;
    }
  }
}
