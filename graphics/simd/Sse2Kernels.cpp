// Vector forms of the hot row kernels with SSE2 (present on every x86-64 processor). Four pixels
// per step in 16-bit lanes; the last few pixels of a row go through the reference loop. Levels
// outside the usual range take the reference path too, so every result equals the reference.
#include "graphics/CPixelKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace Sse2 {
namespace {

// The reference table, used for tails, short rows and levels out of range.
const SPixelKernels& R() { return Ref::kKernels; }

inline __m128i Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(std::uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// SSE2 has no byte blend, so the select is built from and, andnot and or. It works bit by bit,
// which with compare masks means per lane.
inline __m128i Select(__m128i m, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }

// Four mask bytes, each spread over the four bytes of its pixel.
inline __m128i SpreadMask(std::uint32_t m4) {
  // Unpacking with itself doubles each byte, then each 16-bit pair, so mask bytes 10, 20, 30, 40
  // give pixels of 10s, 20s, 30s and 40s.
  __m128i m = _mm_cvtsi32_si128(static_cast<int>(m4));
  m = _mm_unpacklo_epi8(m, m);
  return _mm_unpacklo_epi16(m, m);
}

inline std::uint32_t Load4(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Copy(std::uint32_t* d, const std::uint32_t* s, int n) {
  // A count of zero or less copies nothing. memcpy needs source and destination rows that do not
  // overlap.
  if (n > 0) std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
}

void Key(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key) {
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i);
    const __m128i eq = _mm_cmpeq_epi32(sv, k);
    // One bit per byte, so 0xFFFF means all four source pixels equal the key.
    const int bits = _mm_movemask_epi8(eq);
    if (bits == 0xFFFF) continue;
    // With no pixel keyed, the source is stored without reading the destination.
    if (bits == 0) {
      Store(d + i, sv);
      continue;
    }
    Store(d + i, Select(eq, Load(d + i), sv));
  }
  R().key(d + i, s + i, n - i, key);
}

// floor(s*a/256) + floor(d*(256-a)/256): with s and d in the high byte of a 16-bit lane, the
// high half of the product is exactly the floored quotient.
inline __m128i BlendHalf(__m128i s8, __m128i d8, __m128i a, __m128i c256) {
  // For example, s=200 and a=128 give 51200*128 >> 16 = 100, and weight 128 is applied to d the
  // same way.
  return _mm_add_epi16(_mm_mulhi_epu16(s8, a), _mm_mulhi_epu16(d8, _mm_sub_epi16(c256, a)));
}

void Mask(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n) {
  const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), ones = _mm_set1_epi8(-1);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint32_t m4 = Load4(m + i);
    // A zero mask over all four pixels leaves the destination untouched, and a full mask copies
    // the source.
    if (m4 == 0) continue;
    const __m128i sv = Load(s + i);
    if (m4 == 0xFFFFFFFFu) {
      Store(d + i, sv);
      continue;
    }
    const __m128i dv = Load(d + i);
    const __m128i mv = SpreadMask(m4);
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(zero, sv), _mm_unpacklo_epi8(zero, dv), _mm_unpacklo_epi8(mv, zero), c256);
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(zero, sv), _mm_unpackhi_epi8(zero, dv), _mm_unpackhi_epi8(mv, zero), c256);
    // Full mask bytes take the source, because weight 255 alone would give floor(255*255/256) =
    // 254.
    Store(d + i, Select(_mm_cmpeq_epi8(mv, ones), sv, _mm_packus_epi16(lo, hi)));
  }
  // The fewer than four pixels left go through the reference loop.
  R().mask(d + i, s + i, m + i, n - i);
}

// (s*t + d*(256-t)) / 256 for 0 <= t <= 256: the sum stays below 65536.
inline __m128i FadeVec(__m128i sv, __m128i dv, __m128i t, __m128i it) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), t), _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), it)), 8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), t), _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), it)), 8);
  return _mm_packus_epi16(lo, hi);
}

void Fade(std::uint32_t* d, const std::uint32_t* s, int n, int t) {
  // Levels outside 0..256 would overflow or wrap the 16-bit weights, so the whole row takes the
  // reference loop.
  if (t < 0 || t > 256) return R().fade(d, s, n, t);
  const __m128i tv = _mm_set1_epi16(static_cast<short>(t)), it = _mm_set1_epi16(static_cast<short>(256 - t));
  int i = 0;
  // For example, s=255, d=0 and t=64 give (255*64) >> 8 = 63.
  for (; i + 4 <= n; i += 4) Store(d + i, FadeVec(Load(s + i), Load(d + i), tv, it));
  R().fade(d + i, s + i, n - i, t);
}

void KeyFade(std::uint32_t* d, const std::uint32_t* s, int n, int t, std::uint32_t key) {
  if (t < 0 || t > 256) return R().keyFade(d, s, n, t, key);
  const __m128i tv = _mm_set1_epi16(static_cast<short>(t)), it = _mm_set1_epi16(static_cast<short>(256 - t));
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i eq = _mm_cmpeq_epi32(sv, k);
    // All four pixels keyed means nothing is stored.
    if (_mm_movemask_epi8(eq) == 0xFFFF) continue;
    Store(d + i, Select(eq, dv, FadeVec(sv, dv, tv, it)));
  }
  R().keyFade(d + i, s + i, n - i, t, key);
}

void MaskFade(std::uint32_t* d, const std::uint32_t* s, const std::uint8_t* m, int n, int t) {
  if (t < 0 || t > 256) return R().maskFade(d, s, m, n, t);
  const __m128i zero = _mm_setzero_si128();
  const __m128i tv = _mm_set1_epi16(static_cast<short>(t)), it = _mm_set1_epi16(static_cast<short>(256 - t));
  // The two constants have the same value: c255 is the weight base, and full16 is the full-opacity
  // test.
  const __m128i c255 = _mm_set1_epi16(255), full16 = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const std::uint32_t m4 = Load4(m + i);
    if (m4 == 0) continue;
    const __m128i sv = Load(s + i), dv = Load(d + i);
    const __m128i mv = SpreadMask(m4);
    __m128i res[2];
    for (int h = 0; h < 2; ++h) {
      const __m128i a = h ? _mm_unpackhi_epi8(mv, zero) : _mm_unpacklo_epi8(mv, zero);
      const __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
      const __m128i d16 = h ? _mm_unpackhi_epi8(dv, zero) : _mm_unpacklo_epi8(dv, zero);
      // Partial opacity: k = a*t/256, weights k and 255-k. Full opacity: weights t and 256-t.
      const __m128i k = _mm_srli_epi16(_mm_mullo_epi16(a, tv), 8);
      const __m128i isFull = _mm_cmpeq_epi16(a, full16);
      const __m128i ws = Select(isFull, tv, k);
      // Partial weights add up to 255 and full ones to 256, so the sum stays within 255*256.
      const __m128i wd = Select(isFull, it, _mm_sub_epi16(c255, k));
      res[h] = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, ws), _mm_mullo_epi16(d16, wd)), 8);
    }
    // A zero mask byte gives k=0 and weight 255, which would turn d=100 into 99, so those bytes
    // keep the destination.
    const __m128i none = _mm_cmpeq_epi8(mv, zero);
    Store(d + i, Select(none, dv, _mm_packus_epi16(res[0], res[1])));
  }
  R().maskFade(d + i, s + i, m + i, n - i, t);
}

// A saturating byte add, eight pixels per step: 200 + 100 gives 255. Fewer than eight left go to
// the reference loop.
void Add(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Store(d + i, _mm_adds_epu8(Load(d + i), Load(s + i)));
    Store(d + i + 4, _mm_adds_epu8(Load(d + i + 4), Load(s + i + 4)));
  }
  R().add(d + i, s + i, n - i);
}

// Two stores of four pixels per step, with the tail left to the reference loop.
void Fill(std::uint32_t* d, int n, std::uint32_t col) {
  const __m128i c = _mm_set1_epi32(static_cast<int>(col));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Store(d + i, c);
    Store(d + i + 4, c);
  }
  R().fill(d + i, n - i, col);
}

void Tint(std::uint32_t* d, int n, std::uint32_t col, int t) {
  const __m128i zero = _mm_setzero_si128();
  // The colour's channels times t are worked out once. The 32-bit broadcast unpacked gives two
  // pixels' worth of lanes.
  const __m128i ct = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(col)), zero), _mm_set1_epi16(static_cast<short>(t)));
  const __m128i it = _mm_set1_epi16(static_cast<short>(256 - t));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load(d + i);
    // (d*(256-t) + c*t) >> 8 per channel. For example, t=128, d=0 and c=200 give 25600 >> 8 = 100.
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), it), ct), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), it), ct), 8);
    Store(d + i, _mm_packus_epi16(lo, hi));
  }
  R().tint(d + i, n - i, col, t);
}

// min(255, floor(2d*k/65536) + c) where c is the colour's share, the same for every pixel.
inline void ScaleAddConst(std::uint32_t* d, int n, int k, __m128i c) {
  // k is reinterpreted as unsigned 16 bits, so values up to 65535 act as the multiplier of
  // mulhi_epu16.
  const __m128i zero = _mm_setzero_si128(), kv = _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>(k)));
  // n must be a multiple of four, because each step writes four pixels. The callers pass n & ~3.
  for (int i = 0; i < n; i += 4) {
    const __m128i dv = Load(d + i);
    // Doubling d first (at most 510) lets the high half give floor(2d*k/65536). For example, d=100
    // and k=32768 give 200*32768 >> 16 = 100.
    const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpacklo_epi8(dv, zero), 1), kv), c);
    const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(_mm_unpackhi_epi8(dv, zero), 1), kv), c);
    Store(d + i, _mm_packus_epi16(lo, hi));
  }
}

inline __m128i ColourShare(std::uint32_t col, int k, bool doubleAfter) {
  alignas(16) std::int16_t v[8];
  for (int b = 0; b < 8; ++b) {
    // Lane b uses channel b & 3, so both pixels in the register get the same share for each
    // channel.
    const long long cb = (col >> (8 * (b & 3))) & 0xFF;
    // The two forms differ in where the doubling is done. For c=255 and k=32768, doubling after
    // gives 2*127 = 254, and doubling first gives 255.
    v[b] = static_cast<std::int16_t>(doubleAfter ? 2 * (cb * k / 65536) : 2 * cb * k / 65536);
  }
  return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
}

void Mix(std::uint32_t* d, int n, std::uint32_t col, int k1, int k2) {
  // Factors outside 0..65535 do not fit the unsigned 16-bit multiplier, so the whole row takes the
  // reference loop.
  if (k1 < 0 || k1 > 65535 || k2 < 0 || k2 > 65535) return R().mix(d, n, col, k1, k2);
  // The row is split into a whole number of four-pixel steps and a remainder. For n=10 that is 8
  // and 2, and the 2 go to the reference loop.
  const int body = n & ~3;
  ScaleAddConst(d, body, k1, ColourShare(col, k2, true));
  R().mix(d + body, n - body, col, k1, k2);
}

void Adjust(std::uint32_t* d, int n, std::uint32_t col, int ka, int kb) {
  // Like Mix, except that the colour share is doubled before the division.
  if (ka < 0 || ka > 65535 || kb < 0 || kb > 65535) return R().adjust(d, n, col, ka, kb);
  const int body = n & ~3;
  ScaleAddConst(d, body, ka, ColourShare(col, kb, false));
  R().adjust(d + body, n - body, col, ka, kb);
}

void Tone(std::uint32_t* d, int n, int red, int green, int blue) {
  // Clamps to 0..255. The three levels are widened first so that negating a very negative int
  // cannot overflow.
  auto part = [](long long v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
  const long long r = red, g = green, b = blue;
  const std::uint32_t up = part(r) << 16 | part(g) << 8 | part(b);
  // Each channel's level is split into a raise (positive part) and a lower (negative part), and
  // one of the two is always zero. For red=-40, red gets 0 added and 40 taken off, floored at 0.
  // The fourth byte is neither raised nor lowered.
  const std::uint32_t down = part(-r) << 16 | part(-g) << 8 | part(-b);
  const __m128i u = _mm_set1_epi32(static_cast<int>(up)), dn = _mm_set1_epi32(static_cast<int>(down));
  int i = 0;
  // Both operations saturate, so channels stay within 0..255.
  for (; i + 4 <= n; i += 4) Store(d + i, _mm_subs_epu8(_mm_adds_epu8(Load(d + i), u), dn));
  R().tone(d + i, n - i, red, green, blue);
}

// The JFIF factors split so that each fits a signed 16-bit multiplier:
// 4*22970 = 65536 + 26344, 4*-5637 = -22548, 4*-11699 = -65536 + 18740, 4*29032 = 131072 - 14944.
void Ycc(std::uint32_t* d, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int n) {
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
  const __m128i kR = _mm_set1_epi16(26344), kGu = _mm_set1_epi16(-22548), kGv = _mm_set1_epi16(18740),
                kB = _mm_set1_epi16(-14944);
  int i = 0;
  // Eight pixels per step, with eight bytes read from each plane. Cb and Cr are centred by
  // subtracting 128.
  for (; i + 8 <= n; i += 8) {
    const __m128i yv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + i)), zero);
    const __m128i u = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + i)), zero), c128);
    const __m128i v = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + i)), zero), c128);
    // v + mulhi(v, 26344) = v*91880/65536, about 1.402v, floored. For example, v=100 gives 100 +
    // 40 = 140 added to y.
    const __m128i r = _mm_add_epi16(yv, _mm_add_epi16(v, _mm_mulhi_epi16(v, kR)));
    // -v + v*18740/65536 makes the -0.714v term, and u*-22548/65536 makes the -0.344u term.
    const __m128i g = _mm_add_epi16(_mm_sub_epi16(yv, v), _mm_add_epi16(_mm_mulhi_epi16(u, kGu), _mm_mulhi_epi16(v, kGv)));
    // 2u + u*-14944/65536 is u*116128/65536, about 1.772u.
    const __m128i b = _mm_add_epi16(yv, _mm_add_epi16(_mm_add_epi16(u, u), _mm_mulhi_epi16(u, kB)));
    // Packing saturates each channel to 0..255.
    const __m128i b8 = _mm_packus_epi16(b, b), g8 = _mm_packus_epi16(g, g), r8 = _mm_packus_epi16(r, r);
    // The bytes are interleaved as blue, green, red and 0, so each pixel reads 0x00RRGGBB with the
    // fourth byte zero.
    const __m128i bg = _mm_unpacklo_epi8(b8, g8), r0 = _mm_unpacklo_epi8(r8, zero);
    Store(d + i, _mm_unpacklo_epi16(bg, r0));
    Store(d + i + 4, _mm_unpackhi_epi16(bg, r0));
  }
  R().ycc(d + i, y + i, cb + i, cr + i, n - i);
}

// Sixteen bytes per step: (v - 128) * k fits a signed 16-bit lane while |k| <= 255, the
// arithmetic shift floors, and the pack saturates to 0..255. Larger factors take the reference.
void Contrast(std::uint32_t* d, int n, int k) {
  if (k < -255 || k > 255) return R().contrast(d, n, k);
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128), kv = _mm_set1_epi16(static_cast<short>(k));
  // Selects each pixel's fourth byte, which is kept from the input and not changed by the
  // contrast.
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load(d + i);
    // ((v-128)*k >> 8) + 128. For example, v=200 and k=128 give 72*128 = 9216, and 9216 >> 8 = 36,
    // so the result is 164.
    const __m128i lo = _mm_add_epi16(_mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(dv, zero), c128), kv), 8), c128);
    const __m128i hi = _mm_add_epi16(_mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(dv, zero), c128), kv), 8), c128);
    Store(d + i, Select(top, dv, _mm_packus_epi16(lo, hi)));
  }
  R().contrast(d + i, n - i, k);
}

// Four output pixels per step from eight samples of each row. Uncovered samples are masked to
// zero, the 2x2 sums are made in 16-bit lanes, and the quotient for each count is chosen per
// pixel: shifts for 2 and 4, floor(x/3) = (x * 0xAAAB) >> 17 for 3 (exact below 65536).
void Halve(std::uint32_t* out, std::uint8_t* mask, const std::uint32_t* top, const std::uint32_t* bottom,
           const std::uint8_t* cTop, const std::uint8_t* cBottom, int n, bool keepUncovered) {
  // The overlapping last step needs at least four outputs.
  if (n < 4) return R().halve(out, mask, top, bottom, cTop, cBottom, n, keepUncovered);
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1), one8 = _mm_set1_epi8(1);
  const __m128i low8 = _mm_set1_epi16(0xFF), third = _mm_set1_epi16(static_cast<short>(0xAAAB));
  const __m128i two = _mm_set1_epi16(2), three = _mm_set1_epi16(3), four = _mm_set1_epi16(4);
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  // A block's result depends only on the samples, so the row's last part is a step ending at
  // its end, overlapping the one before.
  for (int step = 0; step < n; step += 4) {
    const int x = std::min(step, n - 4);
    // Eight coverage bytes per row. loadl zeroes the upper eight bytes, which then compare equal
    // to zero.
    const __m128i upT = _mm_cmpeq_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cTop + 2 * x)), zero);
    const __m128i upB = _mm_cmpeq_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cBottom + 2 * x)), zero);
    // Only the low eight bits of the movemask count, because the upper bytes always compare as
    // uncovered.
    if ((_mm_movemask_epi8(_mm_and_si128(upT, upB)) & 0xFF) == 0xFF) {
      if (!keepUncovered) std::memset(mask + x, 0, 4);
      continue;
    }
    const __m128i covT = _mm_xor_si128(upT, ones), covB = _mm_xor_si128(upB, ones);
    // Covered samples per block, in the low four 16-bit lanes.
    const __m128i perColumn = _mm_add_epi8(_mm_and_si128(covT, one8), _mm_and_si128(covB, one8));
    // Lanes 0 to 3 hold each output's covered count, 0 to 4. The upper lanes are zero because covT
    // and covB are zero there.
    const __m128i k = _mm_add_epi16(_mm_and_si128(perColumn, low8), _mm_srli_epi16(perColumn, 8));
    // Each coverage byte spread over its sample's four bytes.
    const __m128i t8 = _mm_unpacklo_epi8(covT, covT), b8 = _mm_unpacklo_epi8(covB, covB);
    // The second unpack spreads the coverage bytes of samples 0 to 3 (and 4 to 7 in the high form)
    // over whole pixels.
    const __m128i u0 = _mm_and_si128(Load(top + 2 * x), _mm_unpacklo_epi16(t8, t8));
    const __m128i u1 = _mm_and_si128(Load(top + 2 * x + 4), _mm_unpackhi_epi16(t8, t8));
    const __m128i l0 = _mm_and_si128(Load(bottom + 2 * x), _mm_unpacklo_epi16(b8, b8));
    const __m128i l1 = _mm_and_si128(Load(bottom + 2 * x + 4), _mm_unpackhi_epi16(b8, b8));
    // Column sums of samples (0,1), (2,3), (4,5), (6,7), then the pairs of each block.
    const __m128i v0 = _mm_add_epi16(_mm_unpacklo_epi8(u0, zero), _mm_unpacklo_epi8(l0, zero));
    const __m128i v1 = _mm_add_epi16(_mm_unpackhi_epi8(u0, zero), _mm_unpackhi_epi8(l0, zero));
    const __m128i v2 = _mm_add_epi16(_mm_unpacklo_epi8(u1, zero), _mm_unpacklo_epi8(l1, zero));
    const __m128i v3 = _mm_add_epi16(_mm_unpackhi_epi8(u1, zero), _mm_unpackhi_epi8(l1, zero));
    // [s0, s2] plus [s1, s3] gives outputs 0 and 1 in the low and high 64-bit parts. s23 does the
    // same for outputs 2 and 3.
    const __m128i s01 = _mm_add_epi16(_mm_unpacklo_epi64(v0, v1), _mm_unpackhi_epi64(v0, v1));
    const __m128i s23 = _mm_add_epi16(_mm_unpacklo_epi64(v2, v3), _mm_unpackhi_epi64(v2, v3));
    // Each count is repeated over the four channels of its output, matching the layout of s01 and
    // s23.
    const __m128i kk = _mm_unpacklo_epi16(k, k);
    // Counts 0 and 1 leave the sum as it is. A count of 0 has a sum of 0, and its lane is
    // discarded by none.
    auto divide = [&](__m128i s, __m128i kv) {
      __m128i r = Select(_mm_cmpeq_epi16(kv, two), _mm_srli_epi16(s, 1), s);
      r = Select(_mm_cmpeq_epi16(kv, three), _mm_srli_epi16(_mm_mulhi_epu16(s, third), 1), r);
      return Select(_mm_cmpeq_epi16(kv, four), _mm_srli_epi16(s, 2), r);
    };
    const __m128i pixels =
        _mm_and_si128(_mm_packus_epi16(divide(s01, _mm_unpacklo_epi32(kk, kk)), divide(s23, _mm_unpackhi_epi32(kk, kk))), rgb);
    // Outputs with no covered sample keep their old pixel.
    const __m128i none = _mm_cmpeq_epi32(_mm_unpacklo_epi16(k, zero), zero);
    Store(out + x, Select(none, Load(out + x), pixels));
    // 64 per sample; the pack saturates four samples' 256 to 255.
    const __m128i opacity = _mm_packus_epi16(_mm_slli_epi16(k, 6), zero);
    // The low four bytes are the four opacities: 64, 128, 192 or 255 by count.
    std::uint32_t m = static_cast<std::uint32_t>(_mm_cvtsi128_si32(opacity));
    if (keepUncovered) {
      // Bytes with zero opacity keep the existing mask byte when keepUncovered is set.
      const std::uint32_t keep = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_cmpeq_epi8(opacity, zero)));
      m = (m & ~keep) | (Load4(mask + x) & keep);
    }
    std::memcpy(mask + x, &m, 4);
  }
}

// Sixteen bitmap bytes per step; a step without a covered pixel writes nothing. Drawing a pixel
// twice gives the same result, so a row's last part is a step ending at its end.
void Glyph(std::uint32_t* d, std::uint8_t* covered, const std::uint8_t* on, int n, std::uint32_t col) {
  // Rows shorter than one sixteen-byte step go to the reference loop.
  if (n < 16) return R().glyph(d, covered, on, n, col);
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1), one8 = _mm_set1_epi8(1);
  const __m128i c = _mm_set1_epi32(static_cast<int>(col));
  for (int step = 0; step < n; step += 16) {
    // The step start is clamped to n - 16, so the last step ends at the row's end.
    const int i = std::min(step, n - 16);
    const __m128i off = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(on + i)), zero);
    if (_mm_movemask_epi8(off) == 0xFFFF) continue;
    const __m128i m = _mm_xor_si128(off, ones);
    __m128i* cv = reinterpret_cast<__m128i*>(covered + i);
    // Lit bytes set their coverage byte to 1, and the others keep theirs.
    _mm_storeu_si128(cv, Select(m, one8, _mm_loadu_si128(cv)));
    // Each mask byte is spread over its pixel's four bytes, so each lit pixel becomes col and the
    // others are stored back as they were.
    const __m128i lo = _mm_unpacklo_epi8(m, m), hi = _mm_unpackhi_epi8(m, m);
    Store(d + i, Select(_mm_unpacklo_epi16(lo, lo), c, Load(d + i)));
    Store(d + i + 4, Select(_mm_unpackhi_epi16(lo, lo), c, Load(d + i + 4)));
    Store(d + i + 8, Select(_mm_unpacklo_epi16(hi, hi), c, Load(d + i + 8)));
    Store(d + i + 12, Select(_mm_unpackhi_epi16(hi, hi), c, Load(d + i + 12)));
  }
}

}  // namespace

// The entries are positional and must follow the table's field order, after the name.
const SPixelKernels kKernels = {"sse2", Copy, Key, Mask,   Fade, KeyFade, MaskFade, Add,
                                Fill,   Tint, Mix, Adjust, Tone, Ycc,     Contrast, Halve, Glyph};

}  // namespace Sse2

#else
namespace Sse2 {
// Without SSE2, this table takes the reference table's entries and name.
const SPixelKernels kKernels = Ref::kKernels;
}
#endif
