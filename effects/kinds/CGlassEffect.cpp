/*
 * Bends the back buffer inside the picture's shape: within its opaque box on the screen, each
 * pixel under a set mask byte takes the pixel k columns to its right, k running from p1 to p3 with
 * the count's progress.
 */
#include "effects/kinds/CGlassEffect.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

void CGlassEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !pic->HasMask() || !CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  const long long k = std::max(0LL, layer.P(1) + (static_cast<long long>(layer.P(3)) - layer.P(1)) * s / n);
  int left, right, top, bottom;
  pic->GetOpaqueBox(left, right, top, bottom);
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long W = this->W(), H = this->H();
  // The box on the screen: picture column px lies at screen column dx + px.
  const long long x0 = std::max(dx + left, 0LL), x1 = std::min(dx + right, W);
  const long long y0 = std::max(dy + top, 0LL), y1 = std::min(dy + bottom, H);
  std::uint32_t* px = CBackBuffer::Pixels();
  for (long long y = y0; y < y1; ++y) {
    // m is moved back by dx so that m[x] is the mask byte under screen column x.
    const std::uint8_t* m = pic->Mask() + (y - dy) * pic->Width() - dx;
    std::uint32_t* row = px + y * W;
    for (long long x = x0; x < x1 - k; ++x)
      if (m[x]) row[x] = row[x + k];
  }
}
