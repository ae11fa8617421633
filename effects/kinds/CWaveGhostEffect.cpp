/*
 * Blends each row in a horizontal band (rows p1 to p2) of the back buffer with a copy of itself
 * shifted sideways. Offset gives the shift for a row as a sum of three cosine waves of the row
 * index and the counter. BlendRow mixes each pixel 5/8 own and 3/8 partner in place. It walks in
 * the direction that reads every partner before it is overwritten. When p15 is positive, Update
 * rewrites the counter before each draw.
 */
#include "effects/kinds/CWaveGhostEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Each of the four bytes, including the top one, is blended: own 200 and partner 100 give 125 + 37
// = 162. A byte reaches at most 159 + 95 = 254, so nothing carries into the next byte.
inline std::uint32_t Ghost(std::uint32_t own, std::uint32_t partner) {
  std::uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) r |= ((((own >> k) & 0xFF) * 5 >> 3) + (((partner >> k) & 0xFF) * 3 >> 3)) << k;
  return r;
}
#if defined(__SSE2__)
// Four pixels per register. The bytes are widened to 16-bit lanes, so a * 5 = (a << 2) + a and b *
// 3 fit; at most 1275 and 765 before the shift. This gives the same floors as Ghost.
inline __m128i GhostVec(__m128i own, __m128i partner) {
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i a, __m128i b) {
    const __m128i a5 = _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(a, 2), a), 3);
    const __m128i b3 = _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(b, 1), b), 3);
    return _mm_add_epi16(a5, b3);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(own, zero), _mm_unpacklo_epi8(partner, zero)),
                          half(_mm_unpackhi_epi8(own, zero), _mm_unpackhi_epi8(partner, zero)));
}
#endif
}  // namespace

bool CWaveGhostEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // With no parameters the layer is not started.
  if (count < 1) return false;
  static constexpr int kDefaults[16] = {0, 0, 0, 100, 100, 100, 9, 7, 11, 4, 17, -23, 6, 2, -5, 0};
  // p2 defaults to the screen height, so the band covers the whole screen unless it is limited.
  for (int k = 0; k < 16; ++k) layer.P(k) = Op(count, params, k, k == 2 ? H() : kDefaults[k]);
  layer.P(1) = std::max(0, layer.P(1));
  // Keeps 0 <= p1 <= p2 <= H. When p1 equals p2 the band is empty.
  layer.P(2) = std::max(layer.P(1), std::min(layer.P(2), H()));
  Begin(layer, layer.P(0));
  return true;
}

void CWaveGhostEffect::Update(EffectLayer& layer, int) {
  // When p15 is positive, the stored counter is replaced on each update by CEffectPixels::Mod of
  // it and p15. Offset reads that counter as s.
  if (layer.P(15) > 0) layer[EffectLayer::kCounter] = static_cast<std::int32_t>(CEffectPixels::Mod(layer.Counter(), layer.P(15)));
}

int CWaveGhostEffect::Offset(const EffectLayer& layer, int i, int height) {
  // K = 2π / height, so a term whose row factor works out to 1 completes one cycle over the
  // screen's rows. p3 scales the amplitudes in percent, p4 the row factors and p5 the time
  // factors.
  const double K = 6.28318 / height, s = layer.Counter();
  const double sp = layer.P(4) / 100.0, tp = layer.P(5) / 100.0;
  const double sum = layer.P(6) * std::cos(K * (tp * layer.P(8) * s + sp * layer.P(7) * i)) +
                     layer.P(9) * std::cos(K * (sp * layer.P(10) * i - tp * layer.P(11) * s)) +
                     layer.P(12) * std::cos(K * (sp * layer.P(13) * i - tp * layer.P(14) * s));
  // The +0.5 and truncation round positive sums to the nearest value: 2.6 gives 3. Negative sums
  // move up toward zero: -2.3 gives -1. The clamp keeps the cast to int defined.
  const double v = layer.P(3) / 100.0 * sum + 0.5;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

void CWaveGhostEffect::BlendRow(std::uint32_t* row, int width, int g) {
  // When |g| reaches the width, no pixel has a partner inside the row and the row is unchanged.
  if (g >= width || g <= -width) return;
  if (g >= 0) {
    // Only the first width - g pixels have a partner at x + g. The last g pixels stay as they are.
    const int n = width - g;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, left to right: each partner block is read before it is written.
    for (; x + 4 <= n; x += 4) {
      const __m128i partner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + g));
      const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), GhostVec(own, partner));
    }
#endif
    for (; x < n; ++x) row[x] = Ghost(row[x], row[x + g]);
  } else {
    // With g negative the partner lies to the left, so the walk goes right to left. Columns below
    // -g have no partner and are not touched.
    const int lo = -g;
    int x = width - 1;
#if defined(__SSE2__)
    // Four-pixel blocks ending at x. Their partners, at lower addresses, have not been written
    // yet.
    for (; x - 3 >= lo; x -= 4) {
      const __m128i partner = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 3 + g));
      const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x - 3), GhostVec(own, partner));
    }
#endif
    for (; x >= lo; --x) row[x] = Ghost(row[x], row[x + g]);
  }
}

void CWaveGhostEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  const int W = this->W(), H = this->H();
  // The band is cut to the screen's rows. Each row gets its own shift, from Offset(layer, y, H).
  const int first = std::clamp(layer.P(1), 0, H - 1), end = std::min(layer.P(2), H);
  for (int y = first; y < end; ++y) BlendRow(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W, W, Offset(layer, y, H));
}
