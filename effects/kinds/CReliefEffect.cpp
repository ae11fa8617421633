#include "effects/kinds/CReliefEffect.h"

#include "graphics/CBackBuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void CReliefEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  const int e = static_cast<int>(static_cast<long long>(layer.P(1) == 1 ? n - s : s) * 256 / n);
  const int ie = 256 - e;
  const int w = W(), h = H();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * w);
    // Left to right: each byte reads its right neighbour before that one changes. The last pixel
    // of a row has no neighbour and is compared with itself.
    const int bytes = (w - 1) * 4;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
    const __m128i ve = _mm_set1_epi16(static_cast<short>(e)), vie = _mm_set1_epi16(static_cast<short>(ie));
    auto half = [&](__m128i v, __m128i next) {
      const __m128i emboss = _mm_add_epi16(_mm_srai_epi16(_mm_sub_epi16(v, next), 1), c128);
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, vie), _mm_mullo_epi16(emboss, ve)), 8);
    };
    // Sixteen bytes at a time; the neighbours of a block are read before the block is stored.
    for (; i + 16 <= bytes; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                       _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(next, zero)),
                                        half(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(next, zero))));
    }
#endif
    for (; i < bytes; ++i) {
      const int v = row[i], next = row[i + 4];
      const int emboss = ((v - next) >> 1) + 128;
      row[i] = static_cast<std::uint8_t>((v * ie + emboss * e) >> 8);
    }
    for (int i = bytes; i < bytes + 4; ++i) row[i] = static_cast<std::uint8_t>((row[i] * ie + 128 * e) >> 8);
  }
}
