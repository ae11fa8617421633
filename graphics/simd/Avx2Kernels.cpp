// AVX2 forms of the blends that do real arithmetic per pixel (mask, faded, keyed faded): eight
// pixels per step. Everything else uses the SSE2 forms, which already run at memory speed.
// Chosen at start-up only on processors that have AVX2.
#include <cstring>

#include "graphics/CPixelKernels.h"

#if defined(__x86_64__) && defined(__GNUC__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#include <immintrin.h>

namespace Avx2 {
namespace {

const SPixelKernels& R() { return Ref::kKernels; }
const SPixelKernels& S() { return Sse2::kKernels; }

inline __m256i Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(std::uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m256i Select(__m256i m, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, m); }

// Eight mask bytes, each spread over the four bytes of its pixel.
inline __m256i SpreadMask(const std::uint8_t* m) {
  std::uint64_t m8;
  std::memcpy(&m8, m, 8);
  const __m256i v = _mm256_broadcastsi128_si256(_mm_cvtsi64_si128(static_cast<long long>(m8)));
  const __m256i pattern = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,  //
                                           4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  return _mm256_shuffle_epi8(v, pattern);
}

inline std::uint64_t Load8(const std::uint8_t* m) {
  std::uint64_t v;
  std::memcpy(&v, m, 8);
  return v;
}

void Mask(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n) {
  const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi16(256), ones = _mm256_set1_epi8(-1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t m8 = Load8(m + i);
    if (m8 == 0) continue;
    const __m256i sv = Load(s + i);
    if (m8 == ~0ULL) {
      Store(d + i, sv);
      continue;
    }
    const __m256i dv = Load(d + i);
    const __m256i mv = SpreadMask(m + i);
    const __m256i aLo = _mm256_unpacklo_epi8(mv, zero), aHi = _mm256_unpackhi_epi8(mv, zero);
    const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, sv), aLo),
                                        _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, dv), _mm256_sub_epi16(c256, aLo)));
    const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, sv), aHi),
                                        _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, dv), _mm256_sub_epi16(c256, aHi)));
    Store(d + i, Select(_mm256_cmpeq_epi8(mv, ones), sv, _mm256_packus_epi16(lo, hi)));
  }
  S().mask(d + i, s + i, m + i, n - i);
}

inline __m256i FadeVec(__m256i sv, __m256i dv, __m256i t, __m256i it) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), t),
                                                        _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), it)),
                                       8);
  const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), t),
                                                        _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), it)),
                                       8);
  return _mm256_packus_epi16(lo, hi);
}

void Fade(std::uint32_t* d, const std::uint32_t* s, int n, int t) {
  if (t < 0 || t > 256) return R().fade(d, s, n, t);
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, FadeVec(Load(s + i), Load(d + i), tv, it));
  S().fade(d + i, s + i, n - i, t);
}

void KeyFade(std::uint32_t* d, const std::uint32_t* s, int n, int t, std::uint32_t key) {
  if (t < 0 || t > 256) return R().keyFade(d, s, n, t, key);
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i), dv = Load(d + i);
    const __m256i eq = _mm256_cmpeq_epi32(sv, k);
    if (_mm256_movemask_epi8(eq) == -1) continue;
    Store(d + i, Select(eq, dv, FadeVec(sv, dv, tv, it)));
  }
  S().keyFade(d + i, s + i, n - i, t, key);
}

void MaskFade(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n, int t) {
  if (t < 0 || t > 256) return R().maskFade(d, s, m, n, t);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i c255 = _mm256_set1_epi16(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    if (Load8(m + i) == 0) continue;
    const __m256i sv = Load(s + i), dv = Load(d + i);
    const __m256i mv = SpreadMask(m + i);
    __m256i res[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i a = h ? _mm256_unpackhi_epi8(mv, zero) : _mm256_unpacklo_epi8(mv, zero);
      const __m256i s16 = h ? _mm256_unpackhi_epi8(sv, zero) : _mm256_unpacklo_epi8(sv, zero);
      const __m256i d16 = h ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
      const __m256i k = _mm256_srli_epi16(_mm256_mullo_epi16(a, tv), 8);
      const __m256i full = _mm256_cmpeq_epi16(a, c255);
      const __m256i ws = Select(full, tv, k);
      const __m256i wd = Select(full, it, _mm256_sub_epi16(c255, k));
      res[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, ws), _mm256_mullo_epi16(d16, wd)), 8);
    }
    Store(d + i, Select(_mm256_cmpeq_epi8(mv, zero), dv, _mm256_packus_epi16(res[0], res[1])));
  }
  S().maskFade(d + i, s + i, m + i, n - i, t);
}

// The rest goes to the SSE2 forms, looked up at call time.
void Copy(std::uint32_t* d, const std::uint32_t* s, int n) { S().copy(d, s, n); }
void Key(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key) { S().key(d, s, n, key); }
void Add(std::uint32_t* d, const std::uint32_t* s, int n) { S().add(d, s, n); }
void Fill(std::uint32_t* d, int n, std::uint32_t col) { S().fill(d, n, col); }
void Tint(std::uint32_t* d, int n, std::uint32_t col, int t) { S().tint(d, n, col, t); }
void Mix(std::uint32_t* d, int n, std::uint32_t col, int k1, int k2) { S().mix(d, n, col, k1, k2); }
void Adjust(std::uint32_t* d, int n, std::uint32_t col, int ka, int kb) { S().adjust(d, n, col, ka, kb); }
void Tone(std::uint32_t* d, int n, int r, int g, int b) { S().tone(d, n, r, g, b); }
void Ycc(std::uint32_t* d, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int n) { S().ycc(d, y, cb, cr, n); }
void Contrast(std::uint32_t* d, int n, int k) { S().contrast(d, n, k); }

}  // namespace

const SPixelKernels kKernels = {"avx2", Copy, Key, Mask,   Fade, KeyFade, MaskFade, Add,
                                Fill,   Tint, Mix, Adjust, Tone, Ycc,     Contrast};

}  // namespace Avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
namespace Avx2 {
const SPixelKernels kKernels = Sse2::kKernels;
}
#endif
