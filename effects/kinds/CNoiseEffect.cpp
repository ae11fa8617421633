/*
 * Draws grey noise from a table that holds one 32-bit word per 8x2 pixel group of the screen, each
 * byte shading one 2x2 block. Start clamps the rectangle, fills the table and begins the count in
 * P5. Every DrawOver renews half the words the rectangle needs by XOR, alternating between even
 * and odd words. It then reads words in order across the rectangle and writes their shades either
 * opaque or, when P4 is set, blended at Level.
 */
#include "effects/kinds/CNoiseEffect.h"

#include <algorithm>

#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

CNoiseEffect::CNoiseEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  // There are four 2x2 blocks per word, so a 640x480 screen gives 320*240/4 = 19200 words.
  m_table.assign(static_cast<std::size_t>(std::max(0, (H() / 2) * (W() / 2) / 4)), 0);
}

std::uint32_t CNoiseEffect::RandomWord() {
  const std::uint32_t high = static_cast<std::uint32_t>((static_cast<long long>(CRandom::Next()) * 65536) % 2147483648LL);
  return high + static_cast<std::uint32_t>(CRandom::Next() % 32768);
}

bool CNoiseEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  static constexpr int kDefaults[8] = {0, 0, 0, 0, 0, 0, 100, 0};
  // P7 defaults to P6, which this loop has already set, so without a P7 operand the level holds
  // steady.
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
  // Levels are percents turned into 256ths. With P5 at 0, a P6 of 50 gives 128; otherwise the
  // level runs from P6 to P7 over P5 counts and then holds.
  if (p5 <= 0) return static_cast<int>(std::clamp(static_cast<long long>(p6) * 256 / 100, -1000000000LL, 1000000000LL));
  const double at = std::min(p5, layer.Counter());
  return static_cast<int>(std::clamp((p6 + (static_cast<double>(p7) - p6) * at / p5) * 256 * 0.01, -1e9, 1e9));
}

void CNoiseEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists() || m_table.empty()) return;
  const int W = this->W(), H = this->H();
  m_phase ^= 1;
  const long long renew = static_cast<long long>(std::max(0, layer.P(2))) * std::max(0, layer.P(3)) / 32;
  // A word covers 16 pixels, so renew is half the words the rectangle needs: a 64x32 rectangle
  // needs 128 words and renews 64, all of one parity below 128.
  for (long long i = 0; i < renew && 2 * i + m_phase < static_cast<long long>(m_table.size()); ++i)
    m_table[2 * i + m_phase] ^= RandomWord();
  // Groups of 8x2 pixels.
  const long long x = std::clamp(layer.P(0), 0, W) / 8 * 8, y = std::clamp(layer.P(1), 0, H) / 2 * 2;
  const long long w = std::min<long long>(std::max(0, layer.P(2)) / 8 * 8, (W - x) / 8 * 8);
  const long long h = std::min<long long>(std::max(0, layer.P(3)) / 2 * 2, (H - y) / 2 * 2);
  if (w <= 0 || h <= 0) return;
  const bool blend = layer.P(4) != 0;
  // 257 selects the opaque path, which writes the shade without reading the old pixel.
  const int m = blend ? Level(layer) : 257;
  if (m <= 0) return;
  std::uint32_t* px = CBackBuffer::Pixels();
  const std::uint32_t mm = static_cast<std::uint32_t>(m > 256 ? 256 : m), keep = 256 - mm;
  std::size_t word = 0;
  const std::size_t words = m_table.size();
  for (long long r = y; r < y + h; r += 2) {
    std::uint32_t* row0 = px + r * W + x;
    std::uint32_t* row1 = row0 + W;
    for (long long c = 0; c < w; c += 8) {
      // Each group takes the next word from the start of the table, so drawing stops where the
      // table ends.
      if (word >= words) return;
      const std::uint32_t u = m_table[word++] << 1;
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t g = (u >> (8 * k)) & 0xFF;
        std::uint32_t* d0 = row0 + c + 2 * k;
        std::uint32_t* d1 = row1 + c + 2 * k;
        if (m > 256) {
          d0[0] = d0[1] = d1[0] = d1[1] = g * 0x010101u;
          continue;
        }
        // floor(m*g/256) + floor((256-m)*old/256) per byte, two bytes per multiply; the sum
        // never passes 255, so the bytes add without carries.
        const std::uint32_t grey = (mm * g >> 8) * 0x010101u;
        auto blend = [&](std::uint32_t o) {
          return grey + ((((o & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu) + (((o >> 8) & 0x00FF00FFu) * keep & 0xFF00FF00u);
        };
        d0[0] = blend(d0[0]), d0[1] = blend(d0[1]), d1[0] = blend(d1[0]), d1[1] = blend(d1[1]);
      }
    }
  }
}
