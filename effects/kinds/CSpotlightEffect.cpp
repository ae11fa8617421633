/*
 * Start fills 25 operands, whose defaults chain to earlier ones so that end values default to
 * start values. DrawOver runs only between a delay of P(1) ticks and an end margin of P(2) ticks.
 * It interpolates each start/end pair across that window and passes them to CBackBuffer:
 * ToneEllipse for kind 87, ToneRing for kind 89.
 */
#include "effects/kinds/CSpotlightEffect.h"

#include <algorithm>

#include "graphics/CBackBuffer.h"

bool CSpotlightEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const bool ring = m_kind == 89;
  // Kind 87 reads at most 24 operands.
  count = std::min(count, ring ? 25 : 24);
  const int W = this->W(), H = this->H();
  int p[25];
  p[0] = Op(count, params, 0, 20);
  p[1] = Op(count, params, 1, 0);
  p[2] = Op(count, params, 2, 0);
  p[3] = Op(count, params, 3, 100);
  p[4] = Op(count, params, 4, 100);
  p[5] = Op(count, params, 5, p[3]);
  p[6] = Op(count, params, 6, p[4]);
  for (int k = 7; k <= 9; ++k) p[k] = Op(count, params, k, 128);
  for (int k = 10; k <= 12; ++k) p[k] = Op(count, params, k, p[k - 3]);
  p[13] = Op(count, params, 13, W / 2);
  p[14] = Op(count, params, 14, H / 2);
  p[15] = Op(count, params, 15, p[13]);
  p[16] = Op(count, params, 16, p[14]);
  p[17] = Op(count, params, 17, 50);
  p[18] = Op(count, params, 18, 50);
  p[19] = Op(count, params, 19, p[17]);
  p[20] = Op(count, params, 20, p[18]);
  p[21] = Op(count, params, 21, p[13]);
  p[22] = Op(count, params, 22, p[14]);
  p[23] = Op(count, params, 23, p[15]);
  p[24] = Op(count, params, 24, p[16]);
  // For kind 87, operands from 17 on are stored only when given, and with default 0 rather than
  // the chained values.
  const int stored = ring ? 25 : std::max(17, count);
  for (int k = 0; k < stored && k < 25; ++k) layer.P(k) = k < 17 || ring ? p[k] : Op(count, params, k, 0);
  Begin(layer, p[0]);
  return true;
}

void CSpotlightEffect::DrawOver(EffectLayer& layer, int) {
  // c is the length of the window. Example: Limit 20 with P(1) = 5 and P(2) = 5 give c = 10;
  // counter 10 gives a = 5, half-way.
  const long long counter = layer.Counter(), c = static_cast<long long>(layer.Limit()) - layer.P(2) - layer.P(1);
  // Nothing is drawn outside the window, and c <= 0 leaves the division out.
  if (counter < layer.P(1) || counter >= static_cast<long long>(layer.Limit()) - layer.P(2) || c <= 0) return;
  const long long a = counter - layer.P(1);
  auto v = [&](int from, int to) {
    return static_cast<int>(layer.P(from) + (static_cast<long long>(layer.P(to)) - layer.P(from)) * a / c);
  };
  if (m_kind == 87)
    CBackBuffer::ToneEllipse(v(13, 15), v(14, 16), v(3, 5), v(4, 6), v(7, 10), v(8, 11), v(9, 12));
  else
    CBackBuffer::ToneRing(v(13, 15), v(14, 16), v(3, 5), v(4, 6), v(21, 23), v(22, 24), v(17, 19), v(18, 20), v(7, 10),
                          v(8, 11), v(9, 12));
}
