/*
 * Draws pictures onto the back buffer through their masks and moves or recolours back-buffer
 * pixels in place. RowShiftDraw, DrawRowsUpTo and DrawRowsFrom all use ForRows. ForRows clips the
 * source rectangle to the picture and the rows to the screen, then passes each visible row to a
 * lambda, which clips the columns and blends. ShiftScreen moves whole rows and then calls ShiftRow
 * on every row. SlideSums and the masked branch of RowShiftDraw each run an SSE2 loop over most
 * elements, then a scalar loop that finishes the rest with the same per-byte arithmetic.
 */
#include "effects/CEffectPixels.h"

#include <algorithm>
#include <cstring>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Every byte value in four 16-bit lanes.
struct SLanes {
  // v[i] holds byte i in each 16-bit lane, e.g. v[3] = 0x0003000300030003. One lookup therefore
  // gives one pixel's mask byte for all four of its unpacked channels.
  std::uint64_t v[256];
  constexpr SLanes() : v() {
    for (int i = 0; i < 256; ++i) v[i] = static_cast<std::uint64_t>(i) * 0x0001000100010001ull;
  }
};
constexpr SLanes kLanes;

// The mask blend of Draw, and the row-shift draw's with 255 - t where Draw has 256 - a.
inline std::uint32_t Blend256(std::uint32_t s, std::uint32_t d, int a) { return CEffectPixels::Weigh(s, d, a, 256 - a); }
// Callers must handle t == 0 and t == 255 themselves. With t = 0 and a screen byte of 200 this
// gives floor(255*200/256) = 199, not 200.
inline std::uint32_t Blend255(std::uint32_t s, std::uint32_t d, int t) { return CEffectPixels::Weigh(s, d, t, 255 - t); }

// The rows of a masked row draw: for each visible row the source pointers, the screen row and
// the visible column range [c0, c1) in screen columns.
template <class F>
void ForRows(const CPicture& pic, int sx, int sy, int w, int h, int dx, int dy, F&& f) {
  if (!CBackBuffer::Exists() || !pic.IsLoaded() || !pic.Pixels() || w <= 0 || h <= 0) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  // Keep the source rectangle inside the picture.
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  w = std::min(w, pic.Width() - sx);
  h = std::min(h, pic.Height() - sy);
  if (w <= 0 || h <= 0) return;
  // r counts rows of the clipped source, including rows skipped above the screen. Callers index
  // per-row tables with r plus the rows clipped off a negative sy.
  for (int r = 0; r < h; ++r) {
    const long long y = static_cast<long long>(dy) + r;
    if (y < 0) continue;
    if (y >= H) break;
    f(r, static_cast<int>(y), pic.Pixels() + static_cast<std::size_t>(sy + r) * pic.Width() + sx,
      pic.Mask() ? pic.Mask() + static_cast<std::size_t>(sy + r) * pic.Width() + sx : nullptr,
      CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W, w, W);
  }
}
}  // namespace

void CEffectPixels::RowShiftDraw(const CPicture& pic, int sx, int sy, int w, int h, int dx, int dy, const int* offsets,
                                 bool masked) {
  if (masked && !pic.HasMask()) return;
  const int firstRow = sy;  // offsets belong to the rows of the requested rectangle
  ForRows(pic, sx, sy, w, h, dx, dy,
          [&](int r, int, const std::uint32_t* s, const std::uint8_t* m, std::uint32_t* d, int n, int W) {
            // The row of the requested rectangle is r plus the rows ForRows cut off for a negative
            // sy. This is the index into offsets.
            const int requestedRow = r + (sy < 0 ? -sy : 0) + (sy - firstRow);
            // The captured sx, sy and dx are the caller's unclipped values. Adding back the
            // clipped columns gives the screen column of requested column 0, and the row's offset
            // then moves it. The source index of screen column c is c - x0.
            const long long x0 = static_cast<long long>(dx) + (sx < 0 ? -sx : 0) + offsets[requestedRow];
            const long long c0 = std::max(0LL, x0), c1 = std::min<long long>(W, x0 + n);
            if (c0 >= c1) return;
            if (!masked) {
              // The unmasked draw overwrites the whole visible span.
              std::memcpy(d + c0, s + (c0 - x0), static_cast<std::size_t>(c1 - c0) * 4);
              return;
            }
            long long c = c0;
#if defined(__SSE2__)
            // Two pixels a step, each byte floor(t*s/256) + floor((255-t)*d/256); mask bytes 0
            // keep the screen and 255 copy.
            const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
            // Two pixels per step, low lanes pixel i and high lanes pixel i+1. mullo stays exact
            // because 255*255 fits in 16 bits. The compares pick the screen where t is 0 and the
            // source where t is 255, as the scalar loop does. Example: t = 128, s = 200, d = 100
            // gives 100 + 49 = 149.
            for (; c + 2 <= c1; c += 2) {
              const long long i = c - x0;
              const __m128i tt = _mm_set_epi64x(static_cast<long long>(kLanes.v[m[i + 1]]), static_cast<long long>(kLanes.v[m[i]]));
              const __m128i sv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
              const __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + c));
              const __m128i s16 = _mm_unpacklo_epi8(sv, zero), d16 = _mm_unpacklo_epi8(dv, zero);
              const __m128i blend = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, tt), 8),
                                                  _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, tt)), 8));
              const __m128i none = _mm_cmpeq_epi16(tt, zero), all = _mm_cmpeq_epi16(tt, c255);
              __m128i out = _mm_or_si128(_mm_and_si128(none, d16), _mm_andnot_si128(none, blend));
              out = _mm_or_si128(_mm_and_si128(all, s16), _mm_andnot_si128(all, out));
              _mm_storel_epi64(reinterpret_cast<__m128i*>(d + c), _mm_packus_epi16(out, out));
            }
#endif
            // This covers at most one leftover pixel when SSE2 is on, and the whole span
            // otherwise.
            for (; c < c1; ++c) {
              const long long i = c - x0;
              const int t = m[i];
              if (t == 255)
                d[c] = s[i];
              else if (t != 0)
                d[c] = Blend255(s[i], d[c], t);
            }
          });
}

void CEffectPixels::DrawRowsUpTo(const CPicture& pic, int sx, int sy, int w, int h, int dx, int dy, const int* limits) {
  if (!pic.HasMask()) return;
  const int shift = (sy < 0 ? -sy : 0), xshift = (sx < 0 ? -sx : 0);
  ForRows(pic, sx, sy, w, h, dx, dy,
          [&](int r, int, const std::uint32_t* s, const std::uint8_t* m, std::uint32_t* d, int n, int W) {
            const long long x0 = static_cast<long long>(dx) + xshift;
            const long long c0 = std::max(0LL, x0);
            // limits is indexed by the row of the requested rectangle and caps the span at a
            // screen column: limit 100, x0 = 40, n = 200 draws columns 40..99. DrawRowsFrom with
            // the same limits draws 100..239, so the two together cover each column once.
            const long long c1 = std::min<long long>({static_cast<long long>(W), x0 + n, limits[r + shift]});
            for (long long c = c0; c < c1; ++c) {
              const int a = m[c - x0];
              if (a == 255)
                d[c] = s[c - x0];
              else if (a)
                d[c] = Blend256(s[c - x0], d[c], a);
            }
          });
}

void CEffectPixels::DrawRowsFrom(const CPicture& pic, int sx, int sy, int w, int h, int dx, int dy, const int* limits) {
  if (!pic.HasMask()) return;
  const int shift = (sy < 0 ? -sy : 0), xshift = (sx < 0 ? -sx : 0);
  ForRows(pic, sx, sy, w, h, dx, dy,
          [&](int r, int, const std::uint32_t* s, const std::uint8_t* m, std::uint32_t* d, int n, int W) {
            const long long x0 = static_cast<long long>(dx) + xshift;
            const long long c0 = std::max({0LL, x0, static_cast<long long>(limits[r + shift])});
            const long long c1 = std::min<long long>(W, x0 + n);
            for (long long c = c0; c < c1; ++c) {
              const int a = m[c - x0];
              if (a == 255)
                d[c] = s[c - x0];
              else if (a)
                d[c] = Blend256(s[c - x0], d[c], a);
            }
          });
}

void CEffectPixels::MapBytes(std::uint32_t* d, std::size_t n, const std::uint8_t* t) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t p = d[i];
    // The table must have 256 entries, and all four bytes go through it, the top byte included.
    d[i] = static_cast<std::uint32_t>(t[p & 0xFF]) | static_cast<std::uint32_t>(t[(p >> 8) & 0xFF]) << 8 |
           static_cast<std::uint32_t>(t[(p >> 16) & 0xFF]) << 16 | static_cast<std::uint32_t>(t[p >> 24]) << 24;
  }
}

void CEffectPixels::ShiftRow(std::uint32_t* row, int width, int d) {
  if (d == 0) return;
  // A move of a whole row or more clears the row, which also keeps the memmove sizes non-negative.
  // Positive d moves right: width 5, d = 2 turns a b c d e into 0 0 a b c.
  if (d >= width || d <= -width) {
    std::fill(row, row + width, 0u);
  } else if (d > 0) {
    std::memmove(row + d, row, static_cast<std::size_t>(width - d) * 4);
    std::fill(row, row + d, 0u);
  } else {
    std::memmove(row, row - d, static_cast<std::size_t>(width + d) * 4);
    std::fill(row + width + d, row + width, 0u);
  }
}

void CEffectPixels::ShiftScreen(int dx, int dy) {
  if (!CBackBuffer::Exists()) return;
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  std::uint32_t* px = CBackBuffer::Pixels();
  // Rows move first with one memmove (positive dy moves down), then every row moves sideways by
  // dx.
  if (dy != 0) {
    if (dy >= H || dy <= -H) {
      std::fill(px, px + static_cast<std::size_t>(W) * H, 0u);
    } else if (dy > 0) {
      std::memmove(px + static_cast<std::size_t>(dy) * W, px, static_cast<std::size_t>(H - dy) * W * 4);
      std::fill(px, px + static_cast<std::size_t>(dy) * W, 0u);
    } else {
      std::memmove(px, px + static_cast<std::size_t>(-dy) * W, static_cast<std::size_t>(H + dy) * W * 4);
      std::fill(px + static_cast<std::size_t>(H + dy) * W, px + static_cast<std::size_t>(H) * W, 0u);
    }
  }
  if (dx != 0)
    for (int y = 0; y < H; ++y) ShiftRow(px + static_cast<std::size_t>(y) * W, W, dx);
}

void CEffectPixels::SlideSums(std::uint16_t* sums, const std::uint8_t* in, const std::uint8_t* out, long long n) {
  long long i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Sixteen bytes per step are unpacked into two sets of eight 16-bit sums. The 16-bit add and
  // subtract wrap modulo 65536, like the cast in the scalar loop. A null out subtracts zero.
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = out ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i)) : zero;
    auto* s0 = reinterpret_cast<__m128i*>(sums + i);
    auto* s1 = reinterpret_cast<__m128i*>(sums + i + 8);
    _mm_storeu_si128(s0, _mm_sub_epi16(_mm_add_epi16(_mm_loadu_si128(s0), _mm_unpacklo_epi8(a, zero)), _mm_unpacklo_epi8(b, zero)));
    _mm_storeu_si128(s1, _mm_sub_epi16(_mm_add_epi16(_mm_loadu_si128(s1), _mm_unpackhi_epi8(a, zero)), _mm_unpackhi_epi8(b, zero)));
  }
#endif
  for (; i < n; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + in[i] - (out ? out[i] : 0));
}
