/*
 * Runs up to kMaxDrops drops held in the instance. Start clamps the operands, copies them to m_op
 * and scatters the drops; each frame DrawOver moves every drop down by its speed and sideways by
 * speed times slant in 256ths of a pixel, renews it with Birth once past the bottom, then draws
 * each as a slanted line.
 */
#include "effects/kinds/CLineDropsEffect.h"

#include <algorithm>
#include <cstdlib>

#include "effects/CEffectPixels.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

bool CLineDropsEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // Slants, speeds and lengths beyond these bounds would leave the screen in one frame anyway.
  layer.P(0) = std::clamp(Op(count, params, 0, 30), -65536, 65536);
  layer.P(1) = CEffectPixels::Clamp(Op(count, params, 1, 100), 0, kMaxDrops);
  layer.P(2) = std::clamp(Op(count, params, 2, 60), 1, 1000000);
  layer.P(3) = std::clamp(Op(count, params, 3, 80), 1, 1000000);
  layer.P(4) = Op(count, params, 4, 255);
  layer.P(5) = Op(count, params, 5, layer.P(4));
  layer.P(6) = Op(count, params, 6, layer.P(5));
  for (int k = 0; k < 7; ++k) m_op[k] = layer.P(k);
  m_count = layer.P(1);
  for (int i = 0; i < m_count; ++i) {
    Birth(m_drops[i]);
    // y is scattered over the screen height and p3 rows above it, so drops are already on the
    // screen at the first frame.
    m_drops[i].y = CRandom::Next() % (static_cast<long long>(H()) + m_op[3]) - m_op[3];
  }
  Begin(layer, 99999);
  return true;
}

void CLineDropsEffect::Birth(SDrop& d) {
  d.slant = CRandom::Next() % 16 + m_op[0] - 8;
  // h is how many columns a drop's slant covers over the full height; x starts up to h columns
  // beyond either side so slanted drops can reach every column.
  const long long h = std::llabs(static_cast<long long>(H()) * d.slant / 256);
  d.x = (CRandom::Next() % (W() + 2 * h) - h) * 256;
  d.y = -(CRandom::Next() % m_op[2]);
  d.speed = m_op[2] + CRandom::Next() % std::max(m_op[2] / 2, 1);
  d.length = std::max(m_op[3] / 2, 1) + CRandom::Next() % m_op[3];
}

void CLineDropsEffect::DrawDrop(const SDrop& d) const {
  const int W = this->W(), H = this->H();
  long long r = d.y, x = d.x, length = d.length;
  if (r >= H) return;
  if (r < 0) {
    length += r;
    // A drop partly above the top loses its hidden rows and starts at row 0, moved sideways by the
    // slant of those rows.
    x += -r * d.slant;
    r = 0;
  }
  const std::uint32_t colour = CEffectPixels::Rgb(m_op[4], m_op[5], m_op[6]);
  for (long long j = 0; j < length && r + j < H; ++j) {
    // Adding 128 rounds to the nearest column: x 640 (2.5 pixels) gives column 3.
    const long long column = CEffectPixels::FloorDiv(x + j * d.slant + 128, 256);
    if (column >= 0 && column < W) CBackBuffer::Pixels()[(r + j) * W + column] = colour;
  }
}

void CLineDropsEffect::DrawOver(EffectLayer&, int) {
  if (!CBackBuffer::Exists()) return;
  for (int i = 0; i < m_count; ++i) {
    SDrop& d = m_drops[i];
    d.x += static_cast<long long>(d.speed) * d.slant;
    d.y += d.speed;
    if (d.y >= H()) Birth(d);
  }
  for (int i = 0; i < m_count; ++i) DrawDrop(m_drops[i]);
}
