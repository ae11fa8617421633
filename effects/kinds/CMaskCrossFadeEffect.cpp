/*
 * Cross-fades two masked pictures straight into the back buffer: this layer's picture fades from
 * full weight to none while the picture of layer p1 rises, both scaled by a level running from p2
 * to p3 percent. Weights turns the count into the two weights, DrawOver builds per-mask-byte
 * tables from them and blends each covered pixel, two at a time with SSE2 where available and
 * singly for the rest, and Finish exchanges the two layers' pictures.
 */
#include "effects/kinds/CMaskCrossFadeEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CMaskCrossFadeEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // Refusing starts with fewer than two operands means p1, the other layer's index, is always
  // supplied.
  if (count < 2) return false;
  layer.P(0) = Op(count, params, 0, 20);
  layer.P(1) = Op(count, params, 1, 0);
  layer.P(2) = Op(count, params, 2, 100);
  layer.P(3) = Op(count, params, 3, layer.P(2));
  Begin(layer, layer.P(0));
  return true;
}

void CMaskCrossFadeEffect::Weights(const EffectLayer& layer, int& a, int& b) {
  long long n = layer.Limit(), s = layer.Counter();
  if (n < 1) n = s = 1;
  s = std::clamp(s, 0LL, n);
  // With n 20 and s 5, r = (1500 + 10) / 20 = 75; with L 100 this picture gets e 75 and the other
  // f 25, so a = (19200 + 50) / 100 = 192 and b = 64.
  const long long r = std::clamp(((n - s) * 100 + n / 2) / n, 0LL, 100LL);
  const long long L = layer.P(2) + ((static_cast<long long>(layer.P(3)) - layer.P(2)) * s + n / 2) / n;
  const long long e = std::clamp(r * L / 100, 0LL, 100LL), f = std::clamp(L * (100 - r) / 100, 0LL, 100LL);
  a = static_cast<int>(std::min((e * 256 + 50) / 100, 256LL));
  b = static_cast<int>(std::min((f * 256 + 50) / 100, 256LL));
}

void CMaskCrossFadeEffect::DrawOver(EffectLayer& layer, int) {
  const EffectLayer* other = m_manager->Layer(layer.P(1));
  if (!other || !CBackBuffer::Exists()) return;
  CPicture* one = LayerPicture(layer);
  CPicture* two = LayerPicture(*other);
  if (!one || !two || !one->HasMask() || !two->HasMask()) return;
  int a, b;
  Weights(layer, a, b);
  const int W = this->W(), H = this->H();
  const long long sx = layer[EffectLayer::kSource], sy = layer[EffectLayer::kSource + 1];
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long stride = one->Width();
  // Both pictures are read with this picture's rows: the other must be as large.
  const long long otherPixels = static_cast<long long>(two->Width()) * two->Height();
  // The weights of every mask byte, in 1/16384, also as four 16-bit lanes.
  int U[256], V[256];
  std::uint64_t U4[256], V4[256];
  for (int m = 0; m < 256; ++m) {
    // A mask byte m weighs m * a / 4 in 16384ths, and 255 is raised to 64 * a so a fully opaque
    // pixel gets exactly a / 256: with a 192, m 128 gives 6144, three eighths.
    U[m] = m == 255 ? 64 * a : m * a / 4, V[m] = m == 255 ? 64 * b : m * b / 4;
    U4[m] = static_cast<std::uint64_t>(U[m]) * 0x0001000100010001ull, V4[m] = static_cast<std::uint64_t>(V[m]) * 0x0001000100010001ull;
  }
  const std::uint8_t* m1s = one->Mask();
  const std::uint8_t* m2s = two->Mask();
  const std::uint32_t* x1s = one->Pixels();
  const std::uint32_t* x2s = two->Pixels();
  for (long long r = 0; r < layer[EffectLayer::kDest + 3]; ++r) {
    const long long y = dy + r, py = sy + r;
    if (y < 0 || y >= H || py < 0 || py >= one->Height()) continue;
    // c0..c1 are the columns inside the screen, the destination rectangle and this picture's row;
    // c1 is then cut so base + x stays below the other picture's pixel count.
    const long long c0 = std::max({0LL, dx, dx - sx});
    long long c1 = std::min({static_cast<long long>(W), dx + layer[EffectLayer::kDest + 2], dx - sx + one->Width()});
    const long long base = py * stride + sx - dx;  // picture offset of screen column x is base + x
    c1 = std::min(c1, otherPixels - base);
    std::uint32_t* row = CBackBuffer::Pixels() + y * W;
    long long x = c0;
#if defined(__SSE2__)
    // Two pixels a step. floor(x * u / 16384) is the high half of (4x) * u, both within 16 bits;
    // the screen's weight w = 16384 - u - v may be below 0 and is then truncated toward zero.
    // Where both masks are 0, u = v = 0 and the screen's byte comes back unchanged.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(16384);
    for (; x + 2 <= c1; x += 2) {
      const long long at = base + x;
      const __m128i u = _mm_set_epi64x(static_cast<long long>(U4[m1s[at + 1]]), static_cast<long long>(U4[m1s[at]]));
      const __m128i v = _mm_set_epi64x(static_cast<long long>(V4[m2s[at + 1]]), static_cast<long long>(V4[m2s[at]]));
      const __m128i w = _mm_sub_epi16(_mm_sub_epi16(full, u), v);
      // _mm_mulhi_epu16 is unsigned, so the absolute screen weight is multiplied and the sign put
      // back afterwards.
      const __m128i negative = _mm_cmpgt_epi16(zero, w);
      const __m128i wabs = _mm_sub_epi16(_mm_xor_si128(w, negative), negative);
      auto bytes4 = [&](const std::uint32_t* p) {
        return _mm_slli_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), 2);
      };
      const __m128i q = bytes4(row + x);
      __m128i screen = _mm_mulhi_epu16(q, wabs);
      screen = _mm_sub_epi16(_mm_xor_si128(screen, negative), negative);
      const __m128i c = _mm_add_epi16(_mm_add_epi16(_mm_mulhi_epu16(bytes4(x1s + at), u), _mm_mulhi_epu16(bytes4(x2s + at), v)), screen);
      // _mm_packus_epi16 saturates each 16-bit sum to 0..255, as the scalar loop clamps.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(c, c));
    }
#endif
    for (; x < c1; ++x) {
      const long long at = base + x;
      const int m1 = m1s[at], m2 = m2s[at];
      if ((m1 | m2) == 0) continue;
      const int u = U[m1], v = V[m2], w = 16384 - u - v;
      const std::uint32_t x1 = x1s[at], x2 = x2s[at], q = row[x];
      std::uint32_t out = 0;
      for (int k = 0; k < 32; k += 8) {
        int c = static_cast<int>(((x1 >> k) & 0xFF) * static_cast<unsigned>(u) >> 14) +
                static_cast<int>(((x2 >> k) & 0xFF) * static_cast<unsigned>(v) >> 14);
        c += static_cast<int>((q >> k) & 0xFF) * w / 16384;  // w may be below 0: truncated toward zero
        out |= static_cast<std::uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c) << k;
      }
      row[x] = out;
    }
  }
}

bool CMaskCrossFadeEffect::Finish(EffectLayer& layer, int index) {
  layer[EffectLayer::kCounter] = layer.Limit();
  const int otherIndex = layer.P(1);
  // When p1 names no layer or this layer itself, only the count is set and nothing is exchanged.
  if (!m_manager->Layer(otherIndex) || otherIndex == index) return true;
  // After the exchange this layer shows the faded-in picture, and the other, holding the faded-out
  // one, becomes kind 66, which draws nothing.
  m_manager->SwapPictures(index, otherIndex);
  m_manager->SetLayerKind(otherIndex, 66);
  const int end = layer.P(3);
  if (end == 100) {
    layer[EffectLayer::kKind] = 0;
  } else {
    // Kind 8 at the end level: start and target both hold it and no curve is left over.
    layer[EffectLayer::kKind] = 8;
    layer.P(0) = layer.P(1) = end;
    layer.P(3) = layer.P(4) = layer.P(5) = 0;
  }
  return true;
}
