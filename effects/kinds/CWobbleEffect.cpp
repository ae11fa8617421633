/*
 * Shifts each back-buffer row sideways by a cosine of the row, with an amplitude that moves from
 * p1 to p2 and a phase that turns with progress.
 */
#include "effects/kinds/CWobbleEffect.h"

#include <cmath>

#include "effects/CEffectPixels.h"
#include "graphics/CBackBuffer.h"

void CWobbleEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  // Linear in progress: p1 = 1 and p2 = 64 at half way give 32.5.
  const double amplitude = layer.P(1) + (static_cast<double>(layer.P(2)) - layer.P(1)) * s / n;
  // A full turn of phase every 20 ticks (one second).
  const double phase = 6.283185307179586 * s / 20.0;
  const int w = W(), h = H();
  for (int y = 0; y < h; ++y) {
    // The argument moves 2π * 3 over the height, so the screen holds three periods.
    const double v = amplitude * std::cos(6.283185307179586 * 3.0 * y / h + phase);
    // Held within ±w before truncating to int.
    const int d = static_cast<int>(std::fmax(-w, std::fmin(w, v)));
    CEffectPixels::ShiftRow(CBackBuffer::Pixels() + static_cast<std::size_t>(y) * w, w, d);
  }
}
