/*
 * Redraws the layer's picture with each screen pixel sampling a point pushed along its direction
 * from the centre (p2, p3) by a wave height that depends only on its distance. BuildTable caches
 * direction and distance per screen pixel and reruns only when the centre moves; DrawOver fills a
 * 2048-entry shift table on each call and samples through it.
 */
#include "effects/kinds/CRippleEffect.h"

#include <algorithm>
#include <cmath>

#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CRippleEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // p1 phase, p2 and p3 centre, p4 amplitude, p5 wavelength, p6 speed, p7 fading, p8 strength
  // percent, p9 reach, p10 first row, p11 (not used), p12 level percent.
  const int defaults[13] = {20, 0, W() / 2, H() / 2, 20, 30, 10, 8, 100, 100, 0, 0, 100};
  const int duration = Op(count, params, 0, 20);
  for (int k = 1; k < 13; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  // Wavelength and speed are kept at least 1, since the wavelength divides the sine's argument.
  // Strength stays within 0..100 percent and reach is at least 1.
  layer.P(5) = std::max(1, layer.P(5));
  layer.P(6) = std::max(1, layer.P(6));
  layer.P(8) = std::clamp(layer.P(8), 0, 100);
  layer.P(9) = std::max(1, layer.P(9));
  Begin(layer, duration);
  return true;
}

void CRippleEffect::BuildTable(int cx, int cy) {
  const int W = this->W(), H = this->H();
  const std::size_t size = static_cast<std::size_t>(W) * H;
  if (m_dirX.size() != size) m_dirX.assign(size, 0), m_dirY.assign(size, 0), m_distance.assign(size, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double dx = x - static_cast<double>(cx), dy = y - static_cast<double>(cy), d = std::hypot(dx, dy);
      const std::size_t i = static_cast<std::size_t>(y) * W + x;
      // A pixel 3 right of and 4 below the centre gets d = 5, dirX = 153 and dirY = 204 (0.6 and
      // 0.8 times 256, truncated). The centre itself gets direction 0, so it is never displaced.
      m_dirX[i] = static_cast<std::int16_t>(d > 0 ? dx / d * 256 : 0);
      m_dirY[i] = static_cast<std::int16_t>(d > 0 ? dy / d * 256 : 0);
      m_distance[i] = static_cast<std::uint16_t>(std::min(d, 2047.0));  // the wave table's reach
    }
  m_cx = cx, m_cy = cy;
}

void CRippleEffect::DrawOver(EffectLayer& layer, int) {
  CPicture* pic = LayerPicture(layer);
  if (!pic || !CBackBuffer::Exists()) return;
  const int W = this->W(), H = this->H();
  const int cx = std::clamp(layer.P(2), -100000, 100000), cy = std::clamp(layer.P(3), -100000, 100000);
  // The initial centre of -1000000 lies outside the clamp range, so the first draw always builds
  // the table.
  if (cx != m_cx || cy != m_cy || m_dirX.empty()) BuildTable(cx, cy);
  int s, n;
  Progress(layer, s, n);
  // One displacement per distance: a wave of the wavelength moving outwards, fading with the
  // distance beyond the reach and towards the end of the count.
  const double amplitude = layer.P(4) * layer.P(8) / 100.0 * (n - s) / n;
  const double wavelength = layer.P(5), travel = static_cast<double>(s) * layer.P(6) + layer.P(1);
  const double reach = layer.P(9), fading = std::max(1, layer.P(7));
  int shift[2048];
  for (int d = 0; d < 2048; ++d) {
    // Beyond the reach the wave decays with scale fading * 16: reach 100, fading 8 and d = 228
    // give exp(-1), about 0.37.
    const double fade = d <= reach ? 1.0 : std::exp(-(d - reach) / (fading * 16));
    shift[d] = static_cast<int>(std::clamp(amplitude * fade * std::sin(6.28318 * (d - travel) / wavelength), -4096.0, 4096.0));
  }
  const long long dx = layer[EffectLayer::kDest], dy = layer[EffectLayer::kDest + 1];
  const long long pw = pic->Width(), ph = pic->Height();
  const int first = std::clamp(layer.P(10), 0, H);
  const std::uint32_t* src = pic->Pixels();
  for (int y = first; y < H; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * W;
    std::uint32_t* __restrict row = CBackBuffer::Pixels() + at;
    const std::int16_t* dirX = m_dirX.data() + at;
    const std::int16_t* dirY = m_dirY.data() + at;
    const std::uint16_t* distance = m_distance.data() + at;
    for (int x = 0; x < W; ++x) {
      const int k = shift[distance[x]];
      // A shift of 10 with dirX 153 moves the sample 153 * 10 >> 8 = 5 columns back towards the
      // centre, pushing the picture outwards. Samples outside the picture leave the screen pixel
      // as it was.
      const long long sx = x - dx - (dirX[x] * k >> 8), sy = y - dy - (dirY[x] * k >> 8);
      if (static_cast<unsigned long long>(sx) < static_cast<unsigned long long>(pw) &&
          static_cast<unsigned long long>(sy) < static_cast<unsigned long long>(ph))
        row[x] = src[sy * pw + sx];
    }
  }
}
