#include "effects/kinds/CDirectionalSmearEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The running sums of a screen row and the window starts are made once, with the screen.
CDirectionalSmearEffect::CDirectionalSmearEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_sums.assign(static_cast<std::size_t>(std::max(W(), 0)) * 4, 0);
  m_starts.assign(static_cast<std::size_t>(std::max({W(), H(), 0})), 0);
}

bool CDirectionalSmearEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[5] = {20, 0, 0, 0, 32};
  for (int k = 0; k < 5; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(1) = std::clamp(layer.P(1), 0, 3);
  layer.P(4) = std::clamp(layer.P(4), 1, 255);
  layer.P(5) = std::max(Op(count, params, 5, layer.P(4) + 4), layer.P(4) + 4);
  Begin(layer, layer.P(0));
  return true;
}

int CDirectionalSmearEffect::Percent(const EffectLayer& layer) {
  const long long n = std::max(1, layer.Limit()), s = std::clamp<long long>(layer.Counter(), 0, n);
  const long long f = (layer.P(2) ? n - s : s) * 100 / n;
  if (layer.P(3) == 1) return static_cast<int>(f * f / 100);
  if (layer.P(3) == 2) return static_cast<int>(std::lround(std::sqrt(static_cast<double>(f) * 100)));
  return static_cast<int>(f);
}

void CDirectionalSmearEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const long long W = this->W(), H = this->H(), pw = pic->Width(), ph = pic->Height();
  const long long ox = -static_cast<long long>(layer[EffectLayer::kDest]), oy = -static_cast<long long>(layer[EffectLayer::kDest + 1]);
  if (ox < 0 || oy < 0 || ox + W > pw || oy + H > ph) return;
  const int dir = std::clamp(layer.P(1), 0, 3);
  const bool down = dir < 2;
  const long long E = down ? H : W;
  const long long f = Percent(layer);
  const long long A = std::min(256LL, f * layer.P(4) / 100);
  if (A <= 0) {
    pic->Draw(layer[EffectLayer::kDest], layer[EffectLayer::kDest + 1], 0, 0, pic->Width(), pic->Height(), 0);
    return;
  }
  const long long D = std::max(0LL, f * (E - layer.P(5)) / 100);
  const long long s0 = (dir == 0 || dir == 2) ? D : 0;
  const long long s1 = (dir == 0 || dir == 2) ? E - A : E - A - D;
  auto P = [&](long long k) { return std::clamp(k == 0 ? s0 : s0 + (k - 1) * (s1 - s0) / E, 0LL, E - A); };
  // The window's start for every destination row or column, made once per frame.
  std::int32_t* starts = m_starts.data();
  for (long long k = 0; k < E; ++k) starts[k] = static_cast<std::int32_t>(P(k));
  // 2 * floor(floor(S / 2) * q / 65536), at most 255; S / 2 and q both fit in 16 bits. A window
  // of one row is the row itself: q cannot reach 65536 there, and the halved weight would
  // flash the picture at half brightness at the start of every smear.
  const bool single = A == 1;
  const std::uint32_t q = std::min<std::uint32_t>(65536u / static_cast<std::uint32_t>(A), 32767u);
  auto average = [q, single](std::uint32_t sum) {
    return static_cast<std::uint8_t>(single ? std::min<std::uint32_t>(sum, 255) : std::min<std::uint32_t>(2 * ((sum >> 1) * q >> 16), 255));
  };
  const auto* px = reinterpret_cast<const std::uint8_t*>(pic->Pixels());
  auto* bb = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels());
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), vq = _mm_set1_epi16(static_cast<short>(q));
  // Eight averages from eight 16-bit sums.
  auto average8 = [&](__m128i sums) { return single ? sums : _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(sums, 1), vq), 1); };
#endif
  if (down) {
    // Running sums of the window's rows for every byte of the screen's width; a window of at
    // most 256 bytes of 255 fits in 16 bits, and a sum that ends in range is exact whatever
    // the steps between wrapped.
    std::uint16_t* __restrict sums = m_sums.data();
    const long long n = W * 4;
    auto row = [&](long long r) { return px + ((oy + r) * pw + ox) * 4; };
    auto slide = [&](const std::uint8_t* in, const std::uint8_t* out) { CEffectPixels::SlideSums(sums, in, out, n); };
    long long start = starts[0];
    std::fill(sums, sums + n, std::uint16_t{0});
    for (long long r = start; r < start + A; ++r) slide(row(r), nullptr);
    for (long long k = 0; k < E; ++k) {
      for (; start < starts[k]; ++start) slide(row(start + A), row(start));
      std::uint8_t* __restrict d = bb + k * n;
      long long i = 0;
#if defined(__SSE2__)
      for (; i + 16 <= n; i += 16) {
        const __m128i lo = average8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i)));
        const __m128i hi = average8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i + 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
      }
#endif
      for (; i < n; ++i) d[i] = average(sums[i]);
    }
  } else {
    for (long long y = 0; y < H; ++y) {
      const std::uint8_t* __restrict src = px + ((oy + y) * pw + ox) * 4;
      std::uint8_t* __restrict d = bb + y * W * 4;
      long long start = starts[0];
#if defined(__SSE2__)
      // The four bytes' sums as four 16-bit lanes.
      auto pixel = [&](long long c) {
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(reinterpret_cast<const std::uint32_t*>(src)[c])), zero);
      };
      __m128i sum = zero;
      for (long long c = start; c < start + A; ++c) sum = _mm_add_epi16(sum, pixel(c));
      for (long long k = 0; k < E; ++k) {
        for (; start < starts[k]; ++start) sum = _mm_sub_epi16(_mm_add_epi16(sum, pixel(start + A)), pixel(start));
        const int out = _mm_cvtsi128_si32(_mm_packus_epi16(average8(sum), zero));
        std::memcpy(d + k * 4, &out, 4);
      }
#else
      std::uint32_t s0b = 0, s1b = 0, s2b = 0, s3b = 0;
      for (long long c = start; c < start + A; ++c) s0b += src[c * 4], s1b += src[c * 4 + 1], s2b += src[c * 4 + 2], s3b += src[c * 4 + 3];
      for (long long k = 0; k < E; ++k) {
        for (; start < starts[k]; ++start) {
          const std::uint8_t* in = src + (start + A) * 4;
          const std::uint8_t* out = src + start * 4;
          s0b += in[0] - static_cast<std::uint32_t>(out[0]), s1b += in[1] - static_cast<std::uint32_t>(out[1]);
          s2b += in[2] - static_cast<std::uint32_t>(out[2]), s3b += in[3] - static_cast<std::uint32_t>(out[3]);
        }
        d[k * 4] = average(s0b), d[k * 4 + 1] = average(s1b), d[k * 4 + 2] = average(s2b), d[k * 4 + 3] = average(s3b);
      }
#endif
    }
  }
}
