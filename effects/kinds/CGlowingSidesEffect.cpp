#include "effects/kinds/CGlowingSidesEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"

void CGlowingSidesEffect::Edges(int y, int t, int W, int H, int& left, int& right) {
  // Two cosines of the frame and the row for each edge, about 128 pixels in from its side.
  double l = 128 + 24 * std::cos(t * 0.07 + y * 0.013) + 12 * std::cos(t * 0.031 - y * 0.029);
  double r = W - 128 - 24 * std::cos(t * 0.05 - y * 0.011) - 12 * std::cos(t * 0.043 + y * 0.023);
  const double gap = r - l;
  if (y < 100) {
    const double push = 0.4 * gap * std::sin((100 - y) / 100.0 * 1.5707963);
    l += push, r -= push;
  } else if (y >= H - 100) {
    const double push = 0.4 * gap * std::sin((y - (H - 100)) / 100.0 * 1.5707963);
    l += push, r -= push;
  }
  left = std::min(static_cast<int>(l), 319);
  right = std::max(static_cast<int>(r), 321);
}

void CGlowingSidesEffect::DrawOver(EffectLayer&, int) {
  if (!CBackBuffer::Exists()) return;
  if (++m_frame > 100000000) m_frame = 0;
  const int W = this->W(), H = this->H();
  for (int y = 0; y < H; ++y) {
    int left, right;
    Edges(y, m_frame, W, H, left, right);
    std::uint32_t* row = CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W;
    auto brighten = [&](int x, int distance) {
      const int add = std::min(255, 4 * (distance / 2));
      const std::uint32_t p = row[x];
      std::uint32_t out = 0;
      for (int k = 0; k < 32; k += 8) out |= static_cast<std::uint32_t>(std::min(255, static_cast<int>((p >> k) & 0xFF) + add)) << k;
      row[x] = out;
    };
    for (int x = std::min(left, W) - 1; x >= 0; --x) brighten(x, left - x);
    for (int x = std::max(right + 1, 0); x < W; ++x) brighten(x, x - right);
  }
}
