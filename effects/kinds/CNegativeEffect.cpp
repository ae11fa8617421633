/*
 * Each frame builds a byte table from the count's progress and passes every byte of the back
 * buffer through it.
 */
#include "effects/kinds/CNegativeEffect.h"

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"

void CNegativeEffect::Table(int s, int n, std::uint8_t* table) {
  // k falls from 254 to -254, mapping v to 128 + floor((v-128)*k/256): v 0 gives 1 at the start
  // and 255 at the end.
  const long long k = 254 - static_cast<long long>(s) * 508 / n;
  for (int v = 0; v < 256; ++v)
    table[v] = static_cast<std::uint8_t>(
        CEffectPixels::Clamp(CEffectPixels::FloorDiv(4LL * (v - 128) * 64 * k, 65536) + 128, 0, 255));
}

void CNegativeEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  std::uint8_t table[256];
  Table(s, n, table);
  CEffectPixels::MapBytes(CBackBuffer::Pixels(), static_cast<std::size_t>(W()) * H(), table);
}
