#include "effects/kinds/CWarpEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CWarpEffect::CWarpEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_rise.assign(static_cast<std::size_t>(std::max(W(), 0)), 0);
}

bool CWarpEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int defaults[12] = {20, 100, 100, W() / 2, H() / 2, 30, 15, 15, 15, 0, 0, 100};
  for (int k = 0; k < 12; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  Begin(layer, layer.P(0));
  return true;
}

void CWarpEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic) return;
  // The control columns are spread over the picture's width (they describe a 640-pixel one);
  // point k moves by p5 pixels times p1 percent on a wave of period p6 + k * p7 ticks, damped by
  // p11 percent over the count.
  int s, n;
  Progress(layer, s, n);
  const double damp = 1 - (1 - std::clamp(layer.P(11), 0, 100) / 100.0) * s / n;
  double shift[7];
  for (int k = 0; k < 7; ++k) {
    const double period = std::max(1.0, layer.P(6) + static_cast<double>(k) * layer.P(7));
    shift[k] = std::clamp(static_cast<double>(layer.P(5)) * layer.P(1) / 100.0 * damp *
                              std::sin(6.28318 * (layer.Counter() + static_cast<double>(k) * layer.P(8)) / period),
                          -1e5, 1e5);
  }
  const int pw = pic->Width(), ph = pic->Height();
  if (m_rise.size() < static_cast<std::size_t>(pw)) m_rise.resize(static_cast<std::size_t>(pw));
  for (int k = 0; k < 6; ++k) {
    const int x0 = kPoints[k] * pw / 640, x1 = kPoints[k + 1] * pw / 640 + (k == 5 ? pw - 639 * pw / 640 : 0);
    for (int x = x0; x < x1; ++x) {
      const double t = x1 > x0 ? (x - x0) / static_cast<double>(x1 - x0) : 0;
      m_rise[static_cast<std::size_t>(x)] = static_cast<int>(shift[k] + (shift[k + 1] - shift[k]) * t);
    }
  }
  // Each picture column drawn opaque at its height, as a one-pixel-wide Draw would: inside the
  // opaque box, cut to the screen. Row by row, so the screen is written in order.
  if (!CBackBuffer::Exists()) return;
  int left, right, top, bottom;
  pic->GetOpaqueBox(left, right, top, bottom);
  const long long W = this->W(), H = this->H();
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long xa = std::max({0LL, static_cast<long long>(left), -dx}), xb = std::min({static_cast<long long>(std::min(right, pw)), W - dx});
  if (xa >= xb) return;
  const int* rise = m_rise.data();
  const std::uint32_t* src = pic->Pixels();
  for (long long y = 0; y < H; ++y) {
    std::uint32_t* d = CBackBuffer::Pixels() + y * W + dx;
    for (long long x = xa; x < xb; ++x) {
      const long long sy = y - dy - rise[x];
      if (sy >= top && sy < std::min(bottom, ph)) d[x] = src[sy * pw + x];
    }
  }
}
