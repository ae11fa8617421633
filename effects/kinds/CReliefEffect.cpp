#include "effects/kinds/CReliefEffect.h"

#include "graphics/CBackBuffer.h"

void CReliefEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  const int e = (layer.P(1) == 1 ? n - s : s) * 256 / n;
  const int ie = 256 - e;
  const int w = W(), h = H();
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * w);
    // Left to right: each byte reads its right neighbour before that one changes. The last pixel
    // of a row has no neighbour and is compared with itself.
    const int bytes = (w - 1) * 4;
    for (int i = 0; i < bytes; ++i) {
      const int v = row[i], next = row[i + 4];
      const int emboss = ((v - next) >> 1) + 128;
      row[i] = static_cast<std::uint8_t>((v * ie + emboss * e) >> 8);
    }
    for (int i = bytes; i < bytes + 4; ++i) row[i] = static_cast<std::uint8_t>((row[i] * ie + 128 * e) >> 8);
  }
}
