// AVX2 forms of the blends that do real arithmetic per pixel (mask, faded, keyed faded) and of
// the font's two kernels: eight pixels per step. Everything else uses the SSE2 forms, which already run at memory speed.
// Chosen at start-up only on processors that have AVX2.
#include <algorithm>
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

// The reference and SSE2 tables are read through these functions at each call, so this file never
// keeps its own copies of their entries.
const SPixelKernels& R() { return Ref::kKernels; }
const SPixelKernels& S() { return Sse2::kKernels; }

// Unaligned loads and stores, so rows, masks and bitmaps need no particular alignment.
inline __m256i Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(std::uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
// Takes a where the mask byte's top bit is set, b elsewhere. The masks come from compares, so
// whole bytes or lanes are all-ones or all-zero and the choice is per lane.
inline __m256i Select(__m256i m, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, m); }

// Eight mask bytes, each spread over the four bytes of its pixel.
inline __m256i SpreadMask(const std::uint8_t* m) {
  // The bytes are copied through memcpy, so the mask pointer needs no alignment.
  std::uint64_t m8;
  std::memcpy(&m8, m, 8);
  // The eight bytes are broadcast to both 128-bit halves because the byte shuffle only indexes
  // within its own half. Indices 0 to 3 then pick from the low copy, and 4 to 7 from the high
  // copy.
  const __m256i v = _mm256_broadcastsi128_si256(_mm_cvtsi64_si128(static_cast<long long>(m8)));
  const __m256i pattern = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,  //
                                           4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  // For example, mask bytes 10, 20, 30 and so on give pixel 0 the bytes 10, 10, 10, 10 and pixel 1
  // the bytes 20, 20, 20, 20.
  return _mm256_shuffle_epi8(v, pattern);
}

// Eight mask bytes as one integer, so the all-clear and all-set cases cost one compare.
inline std::uint64_t Load8(const std::uint8_t* m) {
  std::uint64_t v;
  std::memcpy(&v, m, 8);
  return v;
}

// Per byte, the result is floor(s*a/256) + floor(d*(256-a)/256), where a is the pixel's mask byte.
void Mask(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n) {
  const __m256i zero = _mm256_setzero_si256(), c256 = _mm256_set1_epi16(256), ones = _mm256_set1_epi8(-1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t m8 = Load8(m + i);
    // A block with every mask byte zero leaves the destination as it is, without loading the
    // source or the destination.
    if (m8 == 0) continue;
    const __m256i sv = Load(s + i);
    // A block with every mask byte 255 is a plain copy of the source.
    if (m8 == ~0ULL) {
      Store(d + i, sv);
      continue;
    }
    const __m256i dv = Load(d + i);
    const __m256i mv = SpreadMask(m + i);
    // The mask is widened with the same within-half unpacks as the pixels, so each 16-bit weight
    // lines up with its channel.
    const __m256i aLo = _mm256_unpacklo_epi8(mv, zero), aHi = _mm256_unpackhi_epi8(mv, zero);
    // Putting the pixel byte in the high half of the lane makes it s*256, and the high half of
    // s*256*a is floor(s*a/256). For example, s=200 and a=128 give 51200*128 >> 16 = 100.
    const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, sv), aLo),
                                        _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, dv), _mm256_sub_epi16(c256, aLo)));
    const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, sv), aHi),
                                        _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, dv), _mm256_sub_epi16(c256, aHi)));
    // Bytes whose mask is 255 take the source exactly. Weight 255 alone would give
    // floor(s*255/256), which is 254 for s=255.
    Store(d + i, Select(_mm256_cmpeq_epi8(mv, ones), sv, _mm256_packus_epi16(lo, hi)));
  }
  // The fewer than eight pixels left go to the SSE2 form, and so does the whole row when n < 8.
  S().mask(d + i, s + i, m + i, n - i);
}

// The 16-bit lanes hold s*t + d*(256-t), at most 255*256 = 65280, so the low-half multiply and the
// shift by 8 are exact. For example, s=255, d=0 and t=64 give 16320 >> 8 = 63.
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
  // For t outside 0..256 the weight 256-t or the sum no longer fits an unsigned 16-bit lane, so
  // the whole row takes the reference loop.
  if (t < 0 || t > 256) return R().fade(d, s, n, t);
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(d + i, FadeVec(Load(s + i), Load(d + i), tv, it));
  // The SSE2 form finishes the tail and checks t again there.
  S().fade(d + i, s + i, n - i, t);
}

void KeyFade(std::uint32_t* d, const std::uint32_t* s, int n, int t, std::uint32_t key) {
  if (t < 0 || t > 256) return R().keyFade(d, s, n, t, key);
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = Load(s + i), dv = Load(d + i);
    // The whole 32-bit pixel, fourth byte included, must equal the key for the source pixel to
    // count as see-through.
    const __m256i eq = _mm256_cmpeq_epi32(sv, k);
    // When all eight source pixels match the key, the destination is not stored.
    if (_mm256_movemask_epi8(eq) == -1) continue;
    // Keyed lanes rewrite the destination with its own value, and the others get the faded blend.
    Store(d + i, Select(eq, dv, FadeVec(sv, dv, tv, it)));
  }
  S().keyFade(d + i, s + i, n - i, t, key);
}

void MaskFade(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n, int t) {
  if (t < 0 || t > 256) return R().maskFade(d, s, m, n, t);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tv = _mm256_set1_epi16(static_cast<short>(t)), it = _mm256_set1_epi16(static_cast<short>(256 - t));
  // The weight base for partly covered bytes and also the value that marks a full mask byte.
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
      // The mask byte scaled by the level: k = a*t >> 8, at most 255*256 >> 8 = 255. For example,
      // a=128 and t=256 give k=128, so the weights are 128 and 127.
      const __m256i k = _mm256_srli_epi16(_mm256_mullo_epi16(a, tv), 8);
      // Full mask bytes use the plain fade weights t and 256-t. With t=256 they take the source
      // exactly, with weights 256 and 0.
      const __m256i full = _mm256_cmpeq_epi16(a, c255);
      const __m256i ws = Select(full, tv, k);
      const __m256i wd = Select(full, it, _mm256_sub_epi16(c255, k));
      // s*ws + d*wd stays at most 255*256, so 16-bit lanes hold it.
      res[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, ws), _mm256_mullo_epi16(d16, wd)), 8);
    }
    // Zero mask bytes keep the destination exactly. Otherwise k=0 would give weight 255 and
    // floor(d*255/256), which turns 100 into 99.
    Store(d + i, Select(_mm256_cmpeq_epi8(mv, zero), dv, _mm256_packus_epi16(res[0], res[1])));
  }
  S().maskFade(d + i, s + i, m + i, n - i, t);
}

// The font's reduction, eight output pixels per step (the SSE2 form's arithmetic). The 256-bit
// unpacks work within 128-bit halves, so the sums come out as pixels 0, 1, 4, 5 | 2, 3, 6, 7 and
// are put in order by one permutation. As there, the last step overlaps the one before.
void Halve(std::uint32_t* out, std::uint8_t* mask, const std::uint32_t* top, const std::uint32_t* bottom,
           const std::uint8_t* cTop, const std::uint8_t* cBottom, int n, bool keepUncovered) {
  // The overlapping last step needs at least eight outputs, since x = n - 8 must not be negative.
  if (n < 8) return S().halve(out, mask, top, bottom, cTop, cBottom, n, keepUncovered);
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1), one8 = _mm_set1_epi8(1), low8 = _mm_set1_epi16(0xFF);
  // 0xAAAB is the multiplier for division by three, used in divide below.
  const __m256i zero256 = _mm256_setzero_si256(), third = _mm256_set1_epi16(static_cast<short>(0xAAAB));
  const __m256i two = _mm256_set1_epi16(2), three = _mm256_set1_epi16(3), four = _mm256_set1_epi16(4);
  // Clears the fourth byte of each output pixel.
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  // Divides each 16-bit sum by its block's count. Counts 0 and 1 leave the sum as it is, and for 3
  // the high half then a shift by 1 gives (x*0xAAAB) >> 17. For example, x=300 gives 13107300 >>
  // 17 = 100.
  auto divide = [&](__m256i sum, __m256i kv) {
    __m256i r = Select(_mm256_cmpeq_epi16(kv, two), _mm256_srli_epi16(sum, 1), sum);
    r = Select(_mm256_cmpeq_epi16(kv, three), _mm256_srli_epi16(_mm256_mulhi_epu16(sum, third), 1), r);
    return Select(_mm256_cmpeq_epi16(kv, four), _mm256_srli_epi16(sum, 2), r);
  };
  // Sums of the four blocks of eight samples per row: outputs (0, 1 | 2, 3) in 16-bit lanes.
  auto blocks = [&](__m256i upper, __m256i lower) {
    const __m256i lo = _mm256_add_epi16(_mm256_unpacklo_epi8(upper, zero256), _mm256_unpacklo_epi8(lower, zero256));
    const __m256i hi = _mm256_add_epi16(_mm256_unpackhi_epi8(upper, zero256), _mm256_unpackhi_epi8(lower, zero256));
    // Within each half, the low unpack holds samples 0,1 or 4,5, and the high unpack holds 2,3 or
    // 6,7. Adding the low and high 64-bit parts pairs the two columns of each block.
    return _mm256_add_epi16(_mm256_unpacklo_epi64(lo, hi), _mm256_unpackhi_epi64(lo, hi));
  };
  // The step start is clamped to n - 8, so the last step ends at the row's end. For n=10 the steps
  // start at 0 and 2, and outputs 2 to 7 are computed twice with the same result.
  for (int step = 0; step < n; step += 8) {
    const int x = std::min(step, n - 8);
    // Sixteen coverage bytes per row, two per output, starting at 2x and ending at most at 2n. A
    // zero byte marks an uncovered sample.
    const __m128i upT = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cTop + 2 * x)), zero);
    const __m128i upB = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cBottom + 2 * x)), zero);
    // If all sixteen samples in both rows are uncovered, the output pixels are left alone, and
    // their mask bytes are zeroed unless keepUncovered is set.
    if (_mm_movemask_epi8(_mm_and_si128(upT, upB)) == 0xFFFF) {
      if (!keepUncovered) std::memset(mask + x, 0, 8);
      continue;
    }
    const __m128i covT = _mm_xor_si128(upT, ones), covB = _mm_xor_si128(upB, ones);
    // Byte j is how many of column j's two samples are covered: 0, 1 or 2.
    const __m128i perColumn = _mm_add_epi8(_mm_and_si128(covT, one8), _mm_and_si128(covB, one8));
    // Adding each byte pair as a 16-bit lane gives each output's covered count, 0 to 4.
    const __m128i k = _mm_add_epi16(_mm_and_si128(perColumn, low8), _mm_srli_epi16(perColumn, 8));  // k0..k7
    // Sign-extending the 0 or -1 coverage bytes gives a whole-pixel mask, so uncovered samples add
    // nothing to the sums.
    const __m256i u0 = _mm256_and_si256(Load(top + 2 * x), _mm256_cvtepi8_epi32(covT));
    const __m256i u1 = _mm256_and_si256(Load(top + 2 * x + 8), _mm256_cvtepi8_epi32(_mm_srli_si128(covT, 8)));
    const __m256i l0 = _mm256_and_si256(Load(bottom + 2 * x), _mm256_cvtepi8_epi32(covB));
    const __m256i l1 = _mm256_and_si256(Load(bottom + 2 * x + 8), _mm256_cvtepi8_epi32(_mm_srli_si128(covB, 8)));
    const __m128i kLo = _mm_unpacklo_epi16(k, k), kHi = _mm_unpackhi_epi16(k, k);
    // Each count is repeated over the eight 16-bit lanes of its output, in the layout blocks
    // produces: k0 and k1 in the low half, k2 and k3 in the high half.
    const __m256i kA = _mm256_set_m128i(_mm_unpackhi_epi32(kLo, kLo), _mm_unpacklo_epi32(kLo, kLo));
    const __m256i kB = _mm256_set_m128i(_mm_unpackhi_epi32(kHi, kHi), _mm_unpacklo_epi32(kHi, kHi));
    const __m256i packed = _mm256_packus_epi16(divide(blocks(u0, l0), kA), divide(blocks(u1, l1), kB));
    // 0xD8 reorders the 64-bit lanes from outputs (0,1), (4,5), (2,3), (6,7) to 0 through 7.
    const __m256i pixels = _mm256_and_si256(_mm256_permute4x64_epi64(packed, 0xD8), rgb);
    // Outputs with no covered sample keep their old pixel. Widening k gives one 32-bit lane per
    // output, in the same order as the permuted pixels.
    const __m256i none = _mm256_cmpeq_epi32(_mm256_cvtepu16_epi32(k), zero256);
    Store(out + x, Select(none, Load(out + x), pixels));
    // Opacity is 64 per covered sample, saturated by the pack: counts 1, 2, 3 and 4 give 64, 128,
    // 192 and 255.
    const __m128i opacity = _mm_packus_epi16(_mm_slli_epi16(k, 6), zero);
    std::uint64_t m = static_cast<std::uint64_t>(_mm_cvtsi128_si64(opacity));
    if (keepUncovered) {
      // keep is 0xFF in the bytes whose opacity is zero, and those bytes take the existing mask
      // byte instead.
      const std::uint64_t keep = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_cmpeq_epi8(opacity, zero)));
      m = (m & ~keep) | (Load8(mask + x) & keep);
    }
    std::memcpy(mask + x, &m, 8);
  }
}

// A glyph row, 32 bitmap bytes per step; the last step overlaps the one before.
void Glyph(std::uint32_t* d, std::uint8_t* covered, const std::uint8_t* on, int n, std::uint32_t col) {
  // Rows shorter than one 32-byte step go to the SSE2 form.
  if (n < 32) return S().glyph(d, covered, on, n, col);
  const __m256i zero = _mm256_setzero_si256(), one8 = _mm256_set1_epi8(1), c = _mm256_set1_epi32(static_cast<int>(col));
  for (int step = 0; step < n; step += 32) {
    const int i = std::min(step, n - 32);
    // m is 0xFF where the bitmap byte is nonzero.
    const __m256i m = _mm256_xor_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(on + i)), zero),
                                       _mm256_set1_epi8(-1));
    // A step with no lit byte writes neither the coverage nor the pixels.
    if (_mm256_testz_si256(m, m)) continue;
    __m256i* cv = reinterpret_cast<__m256i*>(covered + i);
    // Lit bytes set their coverage byte to 1, and the others keep theirs.
    _mm256_storeu_si256(cv, Select(m, one8, _mm256_loadu_si256(cv)));
    const __m128i lo = _mm256_castsi256_si128(m), hi = _mm256_extracti128_si256(m, 1);
    // Each group of eight mask bytes is sign-extended to pixel masks. Lit pixels become col, and
    // the rest are stored back unchanged.
    Store(d + i, Select(_mm256_cvtepi8_epi32(lo), c, Load(d + i)));
    Store(d + i + 8, Select(_mm256_cvtepi8_epi32(_mm_srli_si128(lo, 8)), c, Load(d + i + 8)));
    Store(d + i + 16, Select(_mm256_cvtepi8_epi32(hi), c, Load(d + i + 16)));
    Store(d + i + 24, Select(_mm256_cvtepi8_epi32(_mm_srli_si128(hi, 8)), c, Load(d + i + 24)));
  }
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

// The initializer is positional: the name first, then the sixteen kernels in the table's field
// order.
const SPixelKernels kKernels = {"avx2", Copy, Key, Mask,   Fade, KeyFade, MaskFade, Add,
                                Fill,   Tint, Mix, Adjust, Tone, Ycc,     Contrast, Halve, Glyph};

}  // namespace Avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else
namespace Avx2 {
// Without x86-64 GCC or Clang, this table takes the SSE2 table's entries and name.
const SPixelKernels kKernels = Sse2::kKernels;
}
#endif
