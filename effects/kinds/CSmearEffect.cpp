/*
 * Copies one back-buffer row over every row beneath it.
 */
#include "effects/kinds/CSmearEffect.h"

#include <cstring>

#include "graphics/CBackBuffer.h"

void CSmearEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  // Progress is scaled to rows 0..479, from s when p1 is set, else from n - s; s = 10 of n = 20
  // gives row 239.
  int r = static_cast<int>(static_cast<long long>(layer.P(1) ? s : n - s) * 479 / n);
  const int w = W(), h = H();
  // Keeps r on screens shorter than 480 rows.
  if (r >= h) r = h - 1;
  const std::uint32_t* src = CBackBuffer::Pixels() + static_cast<std::size_t>(r) * w;
  for (int y = r + 1; y < h; ++y) std::memcpy(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * w, src, w * 4u);
}
