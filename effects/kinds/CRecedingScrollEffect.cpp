/*
 * Draws a band of p3 screen rows from row p2 and column p1, each showing the picture row and
 * opacity that Row derives from the band index and the layer counter. Source takes the layer's own
 * picture for p4 = -1, otherwise slot p4. Update keeps the counter below one picture height of
 * travel. DrawOver blends through the mask for p7 = 2 (falling back to 1 without a mask), skips
 * pixels equal to the picture's first pixel for p7 = 1, and uses the active fade kernel for any
 * other p7.
 */
#include "effects/kinds/CRecedingScrollEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectManager.h"
#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CPixelKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CRecedingScrollEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[8] = {20, 0, 0, 24, -1, 100, 20, 2};
  for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  Begin(layer, layer.P(0));
  return true;
}

CPicture* CRecedingScrollEffect::Source(const EffectLayer& layer) const {
  const int slot = layer.P(4);
  return slot == -1 ? LayerPicture(layer) : (slot >= 0 && slot < CEffectManager::kLayers ? SlotPicture(slot) : nullptr);
}

void CRecedingScrollEffect::Row(const EffectLayer& layer, int j, int ph, int& row, int& opacity) {
  const double o = layer.P(5) / 100.0, a = layer.P(6) / 100.0;
  double picture, level;
  if (a == 0 || o <= 0) {
    // Without acceleration the rows keep their spacing and their full opacity.
    picture = j - o * layer.Counter();
    level = 1;
  } else {
    // Here u = sqrt(o^2 + 2aj) and picture = o(u - o)/a, which grows by o/u per band row, the same
    // value used as the level. For o = 1, a = 0.2, j = 20: u = 3, picture row 10 before scrolling,
    // opacity 256/3 rounded to 85.
    const double u = std::sqrt(std::max(0.0, o * o + 2 * a * j));
    picture = o * (u - o) / a - o * layer.Counter();
    level = u > 0 ? o / u : 1;
  }
  // Clamping before the cast keeps the double within long long range; the row then wraps by the
  // picture height, taken as at least 1.
  row = static_cast<int>(CEffectPixels::Mod(static_cast<long long>(std::clamp(picture + 0.5, -1e15, 1e15)), std::max(ph, 1)));
  opacity = std::clamp(static_cast<int>(level * 256 + 0.5), 0, 256);
}

void CRecedingScrollEffect::Update(EffectLayer& layer, int) {
  CPicture* pic = Source(layer);
  const long long speed = layer.P(5);
  if (!pic || speed <= 0) return;
  const long long h = pic->Height(), travelled = static_cast<long long>(layer.Counter()) * speed / 100;
  // Sets the counter back to the time of the travel modulo the height. For h = 200, speed 150,
  // counter 140: travelled is 210, so the counter becomes 10 * 100 / 150 = 6.
  if (travelled >= h) layer[EffectLayer::kCounter] = static_cast<std::int32_t>((travelled % h) * 100 / speed);
}

void CRecedingScrollEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = Source(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const long long W = this->W(), H = this->H();
  int mode = layer.P(7);
  if (mode == 2 && !pic->HasMask()) mode = 1;
  const long long x0 = std::max(0, layer.P(1)), x1 = std::min<long long>(W, static_cast<long long>(layer.P(1)) + pic->Width());
  const std::uint32_t key = pic->Pixels()[0];
  for (long long j = 0; j < layer.P(3); ++j) {
    const long long y = static_cast<long long>(layer.P(2)) + j;
    if (y < 0) continue;
    if (y >= H) break;
    int row, opacity;
    Row(layer, static_cast<int>(j), pic->Height(), row, opacity);
    // s[x] and m[x] address picture column x - p1 of the chosen row.
    const std::uint32_t* s = pic->Pixels() + static_cast<long long>(row) * pic->Width() - layer.P(1);
    const std::uint8_t* m = mode == 2 ? pic->Mask() + static_cast<long long>(row) * pic->Width() - layer.P(1) : nullptr;
    std::uint32_t* d = CBackBuffer::Pixels() + y * W;
    const unsigned o = static_cast<unsigned>(opacity);
    if (o == 0) continue;
    if (mode != 1 && !m) {
      if (x1 > x0) CPixelKernels::Active().fade(d + x0, s + x0, static_cast<int>(x1 - x0), static_cast<int>(o));
      continue;
    }
    long long x = x0;
#if defined(__SSE2__)
    if (m) {
      // The row's weight of every mask byte as four 16-bit lanes; two pixels a step. A weight of
      // 0 gives the screen's bytes back.
      std::uint64_t weights[256];
      // Mask 255 gives exactly the row opacity and other bytes scale it by v / 255, so o = 128
      // with v = 128 gives 64; multiplying by 0x0001000100010001 copies the weight into all four
      // lanes.
      for (unsigned v = 0; v < 256; ++v) weights[v] = (v == 255 ? o : o * v / 255) * 0x0001000100010001ull;
      const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256);
      for (; x + 2 <= x1; x += 2) {
        const __m128i t = _mm_set_epi64x(static_cast<long long>(weights[m[x + 1]]), static_cast<long long>(weights[m[x]]));
        const __m128i sv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x)), zero);
        const __m128i dv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + x)), zero);
        const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, t), _mm_mullo_epi16(dv, _mm_sub_epi16(c256, t))), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(r, r));
      }
    }
#endif
    for (; x < x1; ++x) {
      if (mode == 1 && s[x] == key) continue;
      const unsigned t = m ? (m[x] == 255 ? o : o * m[x] / 255) : o;
      if (t != 0) d[x] = CEffectPixels::Mix(s[x], d[x], t);
    }
  }
}
