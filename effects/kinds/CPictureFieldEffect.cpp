#include "effects/kinds/CPictureFieldEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CPicture.h"

bool CPictureFieldEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (m_kind == 82) {
    static constexpr int kDefaults[14] = {20, 0, 50, 200, 100, 500, 100, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 14; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  } else {
    const int defaults[15] = {20, 128, 192, 255, 0, H(), 30, 43, 300, 250, 100, 100, 700, 100, 0};
    for (int k = 0; k < 15; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  }
  Begin(layer, layer.P(0));
  return true;
}

void CPictureFieldEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  int s, n;
  Progress(layer, s, n);
  const int pw = pic->Width(), ph = pic->Height();
  if (m_kind == 82) {
    // p2 copies (at most 50) in a field of p3 x p3 pixel cells, drifting by p4 percent of a cell
    // per count and scaled from p6 to p5 / 5 percent.
    const int copies = std::clamp(layer.P(2), 0, 50), cell = std::clamp(layer.P(3), 16, 2000);
    const double drift = layer.P(4) / 100.0 * cell * s / n;
    const double scale = std::clamp(layer.P(6) + (layer.P(5) / 5.0 - layer.P(6)) * s / n, 1.0, 1000.0);
    const int dw = std::max(1, static_cast<int>(pw * scale / 100)), dh = std::max(1, static_cast<int>(ph * scale / 100));
    for (int i = 0; i < copies; ++i) {
      const long long cx = static_cast<long long>((i * 7919 % 13) * cell / 2 + drift * (1 + i % 3)) % (W() + dw) - dw;
      const long long cy = static_cast<long long>((i * 104729 % 11) * cell / 2 + static_cast<long long>(layer.P(1))) % (H() + dh) - dh;
      pic->DrawScaled(static_cast<int>(cx), static_cast<int>(cy), dw, dh, 0, 0, pw, ph, 100, 1);
    }
    return;
  }
  // Kind 83: rows of copies between rows p4 and p5, every p6 pixels across and p7 down, fading in
  // at levels p1, p2, p3 (in 1/256) for the three bands, over the count.
  const int stepX = std::clamp(layer.P(6), 8, 2000), stepY = std::clamp(layer.P(7), 8, 2000);
  const long long top = std::clamp(layer.P(4), 0, H()), bottom = std::clamp(layer.P(5), 0, H());
  for (long long y = top, band = 0; y < bottom; y += stepY, ++band) {
    const int level = CEffectPixels::Clamp(layer.P(1 + static_cast<int>(band % 3)) * 100LL / 256 * s / n, 0, 100);
    if (level <= 0) continue;
    for (long long x = -(band % 2) * stepX / 2; x < W(); x += stepX)
      pic->DrawKeyedFaded(static_cast<int>(x), static_cast<int>(y), 0, 0, std::min(pw, stepX), std::min(ph, stepY), level);
  }
}
