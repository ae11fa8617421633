/*
 * Blends the screen-sized windows of two 32-bit pictures, each taken at its own offset, into the
 * back buffer row by row, with integer weights out of 256. Without a source picture, the back
 * buffer itself is blended in place with the target.
 */
#include "effects/wipes/CCrossFadeWipe.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each pixel's four bytes, alpha included, are weighted separately. The SSE2 path takes four
// pixels at a time, and the scalar loop does the remainder, or every pixel when SSE2 is absent.
void CCrossFadeWipe::BlendRow(std::uint32_t* d, const std::uint32_t* f, const std::uint32_t* t, int n, int wf, int wt) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), vf = _mm_set1_epi16(static_cast<short>(wf)), vt = _mm_set1_epi16(static_cast<short>(wt));
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    // Bytes are widened to 16 bits. Since wf + wt <= 256, the largest sum 255 * 256 = 65280 still
    // fits unsigned, and the logical shift and the saturating pack give back each byte.
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), vf), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), vt)), 8);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), vf), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), vt)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t r = 0;
    for (int k = 0; k < 32; k += 8)
      r |= ((((f[i] >> k) & 0xFF) * static_cast<std::uint32_t>(wf) + ((t[i] >> k) & 0xFF) * static_cast<std::uint32_t>(wt)) >> 8) << k;
    d[i] = r;
  }
}

void CCrossFadeWipe::Run(CPicture* from, CPicture* to, int s, int n, const int* fromOffset, const int* toOffset) {
  if (!CBackBuffer::Exists() || (from && (!from->Pixels() || from->IsPaletteMode())) || !to || !to->Pixels() ||
      to->IsPaletteMode())
    return;
  if (n < 1) n = 1;
  s = std::clamp(s, 0, n);
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  const int fx = fromOffset ? fromOffset[0] : 0, fy = fromOffset ? fromOffset[1] : 0;
  const int tx = toOffset ? toOffset[0] : 0, ty = toOffset ? toOffset[1] : 0;
  auto inside = [&](const CPicture* p, int x, int y) {
    // 64-bit sums keep a large offset plus the screen size from wrapping. A window that sticks out
    // of either picture skips the whole step.
    return x >= 0 && y >= 0 && static_cast<long long>(x) + W <= p->Width() && static_cast<long long>(y) + H <= p->Height();
  };
  if (!inside(to, tx, ty) || (from && !inside(from, fx, fy))) return;
  const int level = s * 100 / n;
  // The weights come from a whole percent. For example, s = 1, n = 3 gives level 33, wf = 171 and
  // wt = 84, which sum to 255. Level 0 copies the source exactly, and level 100 copies the target.
  const int wf = std::clamp((100 - level) * 256 / 100, 0, 256), wt = std::clamp(level * 256 / 100, 0, 256);
  for (int y = 0; y < H; ++y) {
    std::uint32_t* d = CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W;
    const std::uint32_t* f = from ? from->Pixels() + static_cast<std::size_t>(y + fy) * from->Width() + fx : d;
    BlendRow(d, f, to->Pixels() + static_cast<std::size_t>(y + ty) * to->Width() + tx, W, wf, wt);
  }
}
