/*
 * Overwrites the screen rows from p1 down with copies of rows above p1, chosen by BuildRows for a
 * frame number that DrawOver advances on each call.
 */
#include "effects/kinds/CReflectionEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/CBackBuffer.h"

bool CReflectionEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  layer.P(1) = std::clamp(Op(count, params, 1, H() / 2), 0, H() - 1);
  Begin(layer, 99999);
  return true;
}

void CReflectionEffect::BuildRows(int a, int height, int t, int* rows) {
  const long long D = height - a, m = std::max<long long>(D, 1);
  for (long long n = 0; n < D; ++n) {
    const long long k = ((m - n) * (m - n) / m) * 4 - 3LL * t;
    // The base row a - n - 10 mirrors row a + n ten rows higher. A cosine of period 100 in k
    // displaces it, with an amplitude growing from 4 at n = 0 towards 8; k drifts by 3 per frame.
    const long long src = static_cast<long long>(std::cos(k * 6.28318 * 0.01) * (m + n) * 8 / (2 * m) + 0.5) + a - n - 10;
    rows[n] = static_cast<int>(std::clamp<long long>(src, 0, a - 1));
  }
}

void CReflectionEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists() || m_rows.empty()) return;
  if (++m_frame > 1000000) m_frame = 0;
  const int H = this->H(), W = this->W();
  const int a = std::clamp(layer.P(1), 0, H - 1);
  // With no row above the first there is nothing to mirror.
  if (a < 1) return;
  BuildRows(a, H, m_frame, m_rows.data());
  std::uint32_t* px = CBackBuffer::Pixels();
  // Every source row lies above a, so no copied row has been overwritten yet.
  for (int n = 0; n < H - a; ++n)
    std::memcpy(px + static_cast<std::size_t>(a + n) * W, px + static_cast<std::size_t>(m_rows[n]) * W, W * 4u);
}
