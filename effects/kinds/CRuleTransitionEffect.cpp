/*
 * Blends a source picture into a target picture over the whole screen, byte by byte. The weight of
 * each byte comes from the matching byte of a rule picture and the step of the count. Start needs
 * at least three operands, DrawOver draws the current step and Finish ends the layer. Source,
 * target and rule must each be at least screen size, or nothing is drawn.
 */
#include "effects/kinds/CRuleTransitionEffect.h"

#include <algorithm>

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CRuleTransitionEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (count < 3) return false;
  // p0 is the target slot, p1 the rule slot and p2 the duration; p3 and p4 take the source or
  // target from the saved screen, and p5 is the softness.
  static constexpr int kDefaults[6] = {-1, 0, 20, 0, 0, 1};
  for (int k = 0; k < 6; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  Begin(layer, layer.P(2));
  return true;
}

void CRuleTransitionEffect::WeightTable(int softness, int s, int n, std::uint16_t* table) {
  const long long w = softness, base = 256 * w;
  // t runs from -256 * softness at s = 0 to 256 at s = n. With softness 1 at s = n / 2, t = 0 and
  // each weight equals its rule byte; softness 0 gives every byte the weight 256 * s / n, a plain
  // crossfade.
  const long long t = std::min(base + 256, (base + 256) * s / n) - base;
  // Up to 256 (not 255), so that the last step shows exactly the target.
  for (int a = 0; a < 256; ++a) table[a] = static_cast<std::uint16_t>(std::clamp(a * w + t, 0LL, 256LL));
}

void CRuleTransitionEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int n = 1, s = 1;
  // With a limit under 2 the step is 1 of 1, so the target shows in full.
  if (layer.Limit() >= 2) {
    n = layer.Limit() - 1;
    s = std::min(layer.Counter(), n);
  }
  s = std::clamp(s, 0, n);
  const int W = this->W(), H = this->H();
  // Pictures smaller than the screen are refused, since each row reads W pixels from each of H
  // rows.
  auto screenSized = [&](CPicture* p) { return p && p->Width() >= W && p->Height() >= H ? p : nullptr; };
  CPicture* source = screenSized(layer.P(3) ? m_manager->SavedScreen() : LayerPicture(layer));
  const int slot = layer.P(0);
  CPicture* target = screenSized(layer.P(4) ? m_manager->SavedScreen()
                                            : (slot >= 0 && slot < CEffectManager::kLayers ? SlotPicture(slot) : nullptr));
  const int ruleSlot = layer.P(1);
  CPicture* rule = screenSized(ruleSlot >= 0 && ruleSlot < CEffectManager::kLayers ? SlotPicture(ruleSlot) : nullptr);
  if (!source || !target || !rule || !source->Pixels() || !target->Pixels() || !rule->Pixels()) return;
  std::uint16_t k[256];
  WeightTable(layer.P(5), s, n, k);
  const long long w = layer.P(5), base = 256 * w;
  const long long t = std::min(base + 256, (base + 256) * s / n) - base;
  // The weights clamp(A*w + t, 0, 256) fit 16-bit lanes while 0 <= w <= 127.
  const bool vector = w >= 0 && w <= 127;
  for (int y = 0; y < H; ++y) {
    auto* d = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W);
    auto* a = reinterpret_cast<const std::uint8_t*>(source->Pixels() + static_cast<std::size_t>(y) * source->Width());
    auto* b = reinterpret_cast<const std::uint8_t*>(target->Pixels() + static_cast<std::size_t>(y) * target->Width());
    auto* r = reinterpret_cast<const std::uint8_t*>(rule->Pixels() + static_cast<std::size_t>(y) * rule->Width());
    int i = 0;
#if defined(__SSE2__)
    if (vector) {
      const __m128i zero = _mm_setzero_si128(), vw = _mm_set1_epi16(static_cast<short>(w));
      const __m128i vt = _mm_set1_epi16(static_cast<short>(t)), c256 = _mm_set1_epi16(256);
      auto half = [&](__m128i rr, __m128i aa, __m128i bb) {
        __m128i kk = _mm_adds_epi16(_mm_mullo_epi16(rr, vw), vt);
        kk = _mm_min_epi16(_mm_max_epi16(kk, zero), c256);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(c256, kk), aa), _mm_mullo_epi16(kk, bb)), 8);
      };
      for (; i + 16 <= W * 4; i += 16) {
        const __m128i rv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + i));
        const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = half(_mm_unpacklo_epi8(rv, zero), _mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(bv, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(rv, zero), _mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(bv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
      }
    }
#endif
    for (; i < W * 4; ++i) {
      // This loop also handles softness outside 0..127 through the table, and it blends the fourth
      // byte of each pixel like the others.
      const unsigned kk = k[r[i]];
      d[i] = static_cast<std::uint8_t>(((256 - kk) * a[i] + kk * b[i]) >> 8);
    }
  }
}

bool CRuleTransitionEffect::Finish(EffectLayer& layer, int) {
  // Pins the counter at the limit. With a target slot in range, the layer switches to kind 66 and
  // that slot's kind is set to 0.
  layer[EffectLayer::kCounter] = layer.Limit();
  const int target = layer.P(0);
  if (target != -1 && target >= 0 && target < CEffectManager::kLayers) {
    layer[EffectLayer::kKind] = 66;
    m_manager->SetLayerKind(target, 0);
  }
  return true;
}
