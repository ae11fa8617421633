#include "effects/kinds/CBlurEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CBlurEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  static constexpr int kDefaults[8] = {20, 8, 8, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
  layer.P(1) = std::clamp(layer.P(1), 1, 256);
  layer.P(2) = std::clamp(layer.P(2), 1, 256);
  if (layer.P(1) * layer.P(2) > 256) layer.P(2) = 256 / layer.P(1);
  layer.P(3) = std::clamp(layer.P(3), 0, 100);
  layer.P(4) = std::clamp(layer.P(4), 0, 100);
  layer.P(6) = std::max(layer.P(6), 0);
  Begin(layer, layer.P(0));
  return true;
}

int CBlurEffect::Curve(int shape, int split, int bend, int s, int n, int start, int end) {
  if (n < 1) n = 1;
  s = std::clamp(s, 0, n);
  const int v = std::max(split, 0);
  double f;
  switch (shape) {
    case 1: f = s < v ? 0 : static_cast<double>(s - v) / std::max(n - v, 1); break;
    case 2: f = s < v ? static_cast<double>(s) / std::max(v, 1) : 1; break;
    case 3: f = s < v ? static_cast<double>(s) / std::max(v, 1) : static_cast<double>(n - s) / std::max(n - v, 1); break;
    case 4:
      f = s < v ? static_cast<double>(s) / std::max(v, 1) : s < n - v ? 1 : static_cast<double>(n - s) / std::max(v, 1);
      break;
    default: f = static_cast<double>(s) / n; break;
  }
  f = std::clamp(f, 0.0, 1.0);
  if (bend == 1) f = f * f;
  if (bend == 2) f = std::sqrt(f);
  return static_cast<int>((static_cast<double>(end) - start) * f + start + 0.5);
}

void CBlurEffect::Box(const EffectLayer& layer, int& g, int& h) {
  const int e = Curve(layer.P(5), layer.P(6), layer.P(7), layer.Counter(), layer.Limit(), layer.P(3), layer.P(4));
  g = std::clamp(static_cast<int>(static_cast<long long>(e) * layer.P(1) / 100), 1, 256);
  h = std::clamp(static_cast<int>(static_cast<long long>(e) * layer.P(2) / 100), 1, 256);
  if (g * h > 256) h = 256 / g;
}

void CBlurEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  int g, h;
  Box(layer, g, h);
  const int dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  if (g == 1 && h == 1) {
    pic->Draw(dx, dy, 0, 0, pic->Width(), pic->Height(), 0);
    return;
  }
  const long long W = this->W(), H = this->H(), pw = pic->Width(), ph = pic->Height();
  // The picture must cover the screen from its destination.
  if (dx > 0 || dy > 0 || -static_cast<long long>(dx) + W > pw || -static_cast<long long>(dy) + H > ph) return;
  if (g > pw) g = static_cast<int>(pw);
  if (h > ph) h = static_cast<int>(ph);
  if (m_columns.size() < static_cast<std::size_t>(pw) * 4) m_columns.assign(static_cast<std::size_t>(pw) * 4, 0);
  const std::uint32_t q = 65536u / static_cast<std::uint32_t>(g * h);
  const auto* px = reinterpret_cast<const std::uint8_t*>(pic->Pixels());
  const long long ox = -static_cast<long long>(dx), oy = -static_cast<long long>(dy);
  auto boxStart = [](long long p, long long size, long long extent) { return std::clamp(p - size / 2, 0LL, extent - size); };
  std::fill(m_columns.begin(), m_columns.begin() + pw * 4, 0u);
  long long top = boxStart(oy, h, ph);
  for (long long r = top; r < top + h; ++r)
    for (long long i = 0; i < pw * 4; ++i) m_columns[i] += px[r * pw * 4 + i];
  for (long long y = 0; y < H; ++y) {
    const long long want = boxStart(oy + y, h, ph);
    while (top < want) {  // slide the box rows down
      const std::uint8_t* out = px + top * pw * 4;
      const std::uint8_t* in = px + (top + h) * pw * 4;
      for (long long i = 0; i < pw * 4; ++i) m_columns[i] += in[i] - static_cast<std::uint32_t>(out[i]);
      ++top;
    }
    std::uint8_t* d = reinterpret_cast<std::uint8_t*>(CBackBuffer::Pixels() + y * W);
    long long left = boxStart(ox, g, pw);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (long long c = left; c < left + g; ++c)
      for (int k = 0; k < 4; ++k) sum[k] += m_columns[c * 4 + k];
    for (long long x = 0; x < W; ++x) {
      const long long wantLeft = boxStart(ox + x, g, pw);
      while (left < wantLeft) {
        for (int k = 0; k < 4; ++k) sum[k] += m_columns[(left + g) * 4 + k] - m_columns[left * 4 + k];
        ++left;
      }
      for (int k = 0; k < 4; ++k) d[x * 4 + k] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sum[k] * q >> 16, 255));
    }
  }
}
