/*
 * Blurs the layer's picture into the back buffer with a box whose size follows a curve over the
 * count. Start clamps the parameters, and Box turns the counter into a box of g by h pixels
 * through Curve. DrawOver keeps sums of the box's rows for each picture column and slides them
 * down the picture, then averages across the box's columns for each output pixel. The three
 * scratch vectors are sized from the screen in the constructor and grown when the picture is
 * wider.
 */
#include "effects/kinds/CBlurEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CBlurEffect::CBlurEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_sums.assign(static_cast<std::size_t>(std::max(W(), 0)) * 4, 0);
  m_starts.assign(static_cast<std::size_t>(std::max(W(), 0)), 0);
  m_totals.assign(m_sums.size() + 4, 0);
}

bool CBlurEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[8] = {20, 8, 8, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(1) = std::clamp(layer.P(1), 1, 256);
  layer.P(2) = std::clamp(layer.P(2), 1, 256);
  // Keeping g * h at most 256 lets a box of bytes of 255 fit in 16 bits (65280); for p1 = 20 and
  // p2 = 20 the product 400 is too big, so p2 becomes 256 / 20 = 12.
  if (layer.P(1) * layer.P(2) > 256) layer.P(2) = 256 / layer.P(1);
  layer.P(3) = std::clamp(layer.P(3), 0, 100);
  layer.P(4) = std::clamp(layer.P(4), 0, 100);
  layer.P(6) = std::max(layer.P(6), 0);
  Begin(layer, layer.P(0));
  return true;
}

int CBlurEffect::Curve(int shape, int split, int bend, int s, int n, int start, int end) {
  if (n < 1) n = 1;
  s = std::clamp(s, 0, n);
  const int v = std::max(split, 0);
  double f;
  // Shape 1 holds start until tick v, then ramps to end. Shape 2 ramps until v, then holds. Shape
  // 3 ramps up to v and back down. Shape 4 ramps over the first v ticks, holds, then falls over
  // the last v. Other shapes are linear. For shape 3 with v = 5, n = 20, s = 10, start 0 and end
  // 100, f = 10 / 15 and the result is 67.
  switch (shape) {
    case 1: f = s < v ? 0 : static_cast<double>(s - v) / std::max(n - v, 1); break;
    case 2: f = s < v ? static_cast<double>(s) / std::max(v, 1) : 1; break;
    case 3: f = s < v ? static_cast<double>(s) / std::max(v, 1) : static_cast<double>(n - s) / std::max(n - v, 1); break;
    case 4:
      f = s < v ? static_cast<double>(s) / std::max(v, 1) : s < n - v ? 1 : static_cast<double>(n - s) / std::max(v, 1);
      break;
    default: f = static_cast<double>(s) / n; break;
  }
  f = std::clamp(f, 0.0, 1.0);
  if (bend == 1) f = f * f;
  if (bend == 2) f = std::sqrt(f);
  return static_cast<int>((static_cast<double>(end) - start) * f + start + 0.5);
}

void CBlurEffect::Box(const EffectLayer& layer, int& g, int& h) {
  const int e = Curve(layer.P(5), layer.P(6), layer.P(7), layer.Counter(), layer.Limit(), layer.P(3), layer.P(4));
  // The curve gives a percent of the full p1 by p2 box: e = 50 with p1 = 8 gives g = 4.
  g = std::clamp(static_cast<int>(static_cast<long long>(e) * layer.P(1) / 100), 1, 256);
  h = std::clamp(static_cast<int>(static_cast<long long>(e) * layer.P(2) / 100), 1, 256);
  if (g * h > 256) h = 256 / g;
}

void CBlurEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  int g, h;
  Box(layer, g, h);
  const int dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  // A 1 by 1 box is no blur, so the picture is drawn plain.
  if (g == 1 && h == 1) {
    pic->Draw(dx, dy, 0, 0, pic->Width(), pic->Height(), 0);
    return;
  }
  const long long W = this->W(), H = this->H(), pw = pic->Width(), ph = pic->Height();
  // The picture must cover the screen from its destination.
  if (dx > 0 || dy > 0 || -static_cast<long long>(dx) + W > pw || -static_cast<long long>(dy) + H > ph) return;
  if (g > pw) g = static_cast<int>(pw);
  if (h > ph) h = static_cast<int>(ph);
  // Column sums of the box's rows for every byte: a box of at most 256 pixels of 255 fits in
  // 16 bits, and sums that end in range are exact whatever the steps between wrapped.
  const long long n = pw * 4;
  if (m_sums.size() < static_cast<std::size_t>(n)) m_sums.resize(static_cast<std::size_t>(n));
  if (m_starts.size() < static_cast<std::size_t>(W)) m_starts.resize(static_cast<std::size_t>(W));
  if (m_totals.size() < static_cast<std::size_t>(n + 4)) m_totals.resize(static_cast<std::size_t>(n + 4));
  std::uint16_t* __restrict sums = m_sums.data();
  // Multiplying by q and keeping the high 16 bits stands in for dividing by g * h: a 3 by 3 box
  // gives q = 7281, and a sum of 2295 (nine bytes of 255) gives 254.
  const std::uint32_t q = 65536u / static_cast<std::uint32_t>(g * h);
  const auto* px = reinterpret_cast<const std::uint8_t*>(pic->Pixels());
  const long long ox = -static_cast<long long>(dx), oy = -static_cast<long long>(dy);
  // Centres a box of the given size on p and keeps it inside the picture: p = 1 with size 5 gives
  // -1, which is clamped to 0.
  auto boxStart = [](long long p, long long size, long long extent) { return std::clamp(p - size / 2, 0LL, extent - size); };
  // Where the box of every output column starts, the same on every row.
  std::int32_t* starts = m_starts.data();
  for (long long x = 0; x < W; ++x) starts[x] = static_cast<std::int32_t>(boxStart(ox + x, g, pw));
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), vq = _mm_set1_epi16(static_cast<short>(q));
#endif
  auto slide = [&](const std::uint8_t* in, const std::uint8_t* out) { CEffectPixels::SlideSums(sums, in, out, n); };
  long long top = boxStart(oy, h, ph);
  std::fill(sums, sums + n, std::uint16_t{0});
  for (long long r = top; r < top + h; ++r) slide(px + r * n, nullptr);
  for (long long y = 0; y < H; ++y) {
    // The box top only moves down as y grows, so each step adds row top + h to the sums and takes
    // row top out.
    for (const long long want = boxStart(oy + y, h, ph); top < want; ++top) slide(px + (top + h) * n, px + top * n);
    std::uint32_t* __restrict d = CBackBuffer::Pixels() + y * W;
#if defined(__SSE2__)
    // Running totals of the column sums along the row (wrapping in 16 bits: their differences
    // over a box are exact); each output byte is the high half of its box's sum times q.
    std::uint16_t* __restrict totals = m_totals.data();
    __m128i total = zero;
    // totals[c] holds the sum of columns 0..c-1, so the box starting at column c is totals[c + g]
    // minus totals[c], whatever g is.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(totals), zero);
    for (long long c = 0; c < pw; ++c) {
      total = _mm_add_epi16(total, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + c * 4)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(totals + (c + 1) * 4), total);
    }
    for (long long x = 0; x < W; ++x) {
      const long long c = starts[x];
      const __m128i box = _mm_sub_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(totals + (c + g) * 4)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(totals + c * 4)));
      const __m128i v = _mm_mulhi_epu16(box, vq);
      d[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
#else
    long long left = starts[0];
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (long long c = left; c < left + g; ++c)
      for (int b = 0; b < 4; ++b) sum[b] += sums[c * 4 + b];
    for (long long x = 0; x < W; ++x) {
      // Box starts never decrease along a row, so the running sum only slides right, adding column
      // left + g and dropping column left.
      for (; left < starts[x]; ++left)
        for (int b = 0; b < 4; ++b) sum[b] += sums[(left + g) * 4 + b] - static_cast<std::uint32_t>(sums[left * 4 + b]);
      d[x] = (sum[0] * q >> 16) | (sum[1] * q >> 16) << 8 | (sum[2] * q >> 16) << 16 | (sum[3] * q >> 16) << 24;
    }
#endif
  }
}
