#include "effects/kinds/CNoiseEffect.h"

#include <algorithm>

#include "engine/CRandom.h"
#include "graphics/CBackBuffer.h"

CNoiseEffect::CNoiseEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_table.assign(static_cast<std::size_t>(std::max(0, (H() / 2) * (W() / 2) / 4)), 0);
}

std::uint32_t CNoiseEffect::RandomWord() {
  const std::uint32_t high = static_cast<std::uint32_t>((static_cast<long long>(CRandom::Next()) * 65536) % 2147483648LL);
  return high + static_cast<std::uint32_t>(CRandom::Next() % 32768);
}

bool CNoiseEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  static constexpr int kDefaults[8] = {0, 0, 0, 0, 0, 0, 100, 0};
  for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, k == 2 ? W : k == 3 ? H : k == 7 ? layer.P(6) : kDefaults[k]);
  layer.P(0) = std::clamp(layer.P(0), 0, W - 1);
  layer.P(1) = std::clamp(layer.P(1), 0, H - 1);
  layer.P(2) = std::min(layer.P(2), W - layer.P(0));
  layer.P(3) = std::min(layer.P(3), H - layer.P(1));
  for (std::uint32_t& w : m_table) w = RandomWord();
  m_phase = 0;
  Begin(layer, layer.P(5));
  return true;
}

int CNoiseEffect::Level(const EffectLayer& layer) {
  const int p5 = layer.P(5), p6 = layer.P(6), p7 = layer.P(7);
  if (p5 <= 0) return static_cast<int>(static_cast<long long>(p6) * 256 / 100);
  const double at = std::min(p5, layer.Counter());
  return static_cast<int>((p6 + (static_cast<double>(p7) - p6) * at / p5) * 256 * 0.01);
}

void CNoiseEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists() || m_table.empty()) return;
  const int W = this->W(), H = this->H();
  m_phase ^= 1;
  const long long renew = static_cast<long long>(std::max(0, layer.P(2))) * std::max(0, layer.P(3)) / 32;
  for (long long i = 0; i < renew && 2 * i + m_phase < static_cast<long long>(m_table.size()); ++i)
    m_table[2 * i + m_phase] ^= RandomWord();
  // Groups of 8x2 pixels.
  const long long x = std::clamp(layer.P(0), 0, W) / 8 * 8, y = std::clamp(layer.P(1), 0, H) / 2 * 2;
  const long long w = std::min<long long>(std::max(0, layer.P(2)) / 8 * 8, (W - x) / 8 * 8);
  const long long h = std::min<long long>(std::max(0, layer.P(3)) / 2 * 2, (H - y) / 2 * 2);
  if (w <= 0 || h <= 0) return;
  const bool blend = layer.P(4) != 0;
  const int m = blend ? Level(layer) : 257;
  if (m <= 0) return;
  std::uint32_t* px = CBackBuffer::Pixels();
  std::size_t word = 0;
  for (long long r = y; r < y + h; r += 2)
    for (long long c = x; c < x + w; c += 8) {
      if (word >= m_table.size()) return;
      const std::uint32_t u = m_table[word++] << 1;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t g = (u >> (8 * k)) & 0xFF;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            std::uint32_t& d = px[(r + dy) * W + c + 2 * k + dx];
            if (m > 256) {
              d = g * 0x010101u;
            } else {
              std::uint32_t out = 0;
              for (int b = 0; b < 32; b += 8) {
                const std::uint32_t grey = b == 24 ? 0 : g;
                out |= ((static_cast<std::uint32_t>(m) * grey >> 8) + ((256u - m) * ((d >> b) & 0xFF) >> 8)) << b;
              }
              d = out;
            }
          }
      }
    }
}
