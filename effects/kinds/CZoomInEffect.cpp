/*
 * Start clamps a rectangle of size p3 by p4 at p1, p2 to lie inside the screen. DrawOver moves
 * from the whole screen to that rectangle over the progress, and draws that part of the picture
 * scaled to fill the screen.
 */
#include "effects/kinds/CZoomInEffect.h"

#include <algorithm>

#include "graphics/CPicture.h"

bool CZoomInEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  const int duration = Op(count, params, 0, 20);
  // The size is clamped first, so the position can leave room for it: with W = 640 and width 320,
  // x may be 0..320.
  layer.P(3) = std::clamp(Op(count, params, 3, W / 2), 1, W);
  layer.P(4) = std::clamp(Op(count, params, 4, H / 2), 1, H);
  layer.P(1) = std::clamp(Op(count, params, 1, W / 4), 0, W - layer.P(3));
  layer.P(2) = std::clamp(Op(count, params, 2, H / 4), 0, H - layer.P(4));
  layer.P(5) = Op(count, params, 5, 0);
  Begin(layer, duration);
  return true;
}

void CZoomInEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  int s, n;
  Progress(layer, s, n);
  // A nonzero p5 runs the motion backward, from the rectangle out to the whole screen.
  if (layer.P(5)) s = n - s;
  const long long W = this->W(), H = this->H();
  // Linear between the two ends: at(0, 160) with s = 5 and n = 20 gives 40.
  auto at = [&](long long from, long long to) { return static_cast<int>(from + (to - from) * s / n); };
  const int x = at(0, layer.P(1)), y = at(0, layer.P(2)), w = at(W, layer.P(3)), h = at(H, layer.P(4));
  pic->DrawScaled(0, 0, static_cast<int>(W), static_cast<int>(H), x, y, std::max(w, 1), std::max(h, 1), 100, 0);
}
