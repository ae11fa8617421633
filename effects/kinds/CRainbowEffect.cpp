/*
 * Paints the opaque pixels of a layer's masked picture with one colour per screen row. Update
 * rebuilds the row table m_colours as a six-stop gradient shifted down by p5 more rows on each
 * call, and DrawOver only reads it; the table belongs to the effect object, not to the layer.
 */
#include "effects/kinds/CRainbowEffect.h"

#include <algorithm>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CRainbowEffect::CRainbowEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_colours.assign(static_cast<std::size_t>(std::max(H(), 1)), 0xFF0000u);
}

bool CRainbowEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[7] = {20, 0, 100, 0, 0, 1, 1};
  for (int k = 0; k < 7; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  m_scroll = 0;
  Begin(layer, layer.P(0));
  return true;
}

void CRainbowEffect::Update(EffectLayer& layer, int) {
  const int H = this->H();
  if (H < 1) return;
  m_scroll = static_cast<int>(CEffectPixels::Mod(static_cast<long long>(m_scroll) + layer.P(5), H));
  static constexpr std::uint32_t kStops[7] = {0xFF0000u, 0xFFFF00u, 0x00FF00u, 0x00FFFFu, 0x0000FFu, 0xFF0000u, 0xFF0000u};
  // span is H / 6 rounded up, so range stays at most 5. For H = 600, row 250 gives span 100, range
  // 2 and at 50, between 0x00FF00 and 0x00FFFF: the low byte becomes 255 * 50 / 100 = 127, giving
  // 0x00FF7F.
  const int span = (H + 5) / 6;
  for (int i = 0; i < H; ++i) {
    const int range = std::min(i / span, 5), at = i - range * span;
    const std::uint32_t a = kStops[range], b = kStops[range + 1];
    std::uint32_t c = 0;
    for (int k = 0; k < 24; k += 8) {
      const int u = static_cast<int>((a >> k) & 0xFF), v = static_cast<int>((b >> k) & 0xFF);
      c |= static_cast<std::uint32_t>(u + (v - u) * at / span) << k;
    }
    m_colours[static_cast<std::size_t>((i + m_scroll) % H)] = c;
  }
}

void CRainbowEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !pic->HasMask() || !CBackBuffer::Exists()) return;
  int left, right, top, bottom;
  pic->GetOpaqueBox(left, right, top, bottom);
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long W = this->W(), H = this->H();
  const long long x0 = std::max(dx + left, 0LL), x1 = std::min(dx + right, W);
  const long long y0 = std::max(dy + top, 0LL), y1 = std::min(dy + bottom, H);
  for (long long y = y0; y < y1; ++y) {
    // m[x] reads mask column x - dx of picture row y - dy; columns outside the opaque box, moved
    // to the destination and clipped to the screen, are never read.
    const std::uint8_t* m = pic->Mask() + (y - dy) * pic->Width() - dx;
    std::uint32_t* row = CBackBuffer::Pixels() + y * W;
    const std::uint32_t c = m_colours[static_cast<std::size_t>(y)];
    for (long long x = x0; x < x1; ++x)
      if (m[x]) row[x] = c;
  }
}
