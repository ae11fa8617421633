/*
 * Lightens the back buffer with up to 20 discs and at most two rings, spread along a line whose
 * two ends move over the count. Start picks every disc at random into m_discs and m_count.
 * DrawOver interpolates the line each frame and draws each disc through DrawDisc, skipping a disc
 * for one frame whenever its timer runs low.
 */
#include "effects/kinds/CDiscsEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

namespace {
int Rand() { return CRandom::Next(); }
}

bool CDiscsEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  const int defaults[10] = {20, 10, 120, H - 40, -100, -100, W - 200, H * 3 / 4, W / 2, H / 2};
  // The duration lives only in the limit: the operands are stored from p1 (word 30) on.
  for (int k = 1; k < 10; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  layer.P(1) = std::clamp(layer.P(1), 0, 20);
  const int n = layer.P(1);
  m_count = n;
  int rings = 0;
  for (int j = 0; j < n; ++j) {
    SDisc& d = m_discs[j];
    d = SDisc{};
    // place is a percent along the line from end A to end B: with n = 10, disc j gets 15 * (j + 1)
    // plus Rand() % 15, so later discs can land past B.
    d.place = Rand() % std::max(1, 150 / n) + 150 * (j + 1) / n;
    d.radius = j == n - 1 ? Rand() % 12 + 12 : Rand() % 64 + 16;
    d.red = Rand() % 64 + 24;
    d.green = Rand() % 64 + 24;
    d.blue = Rand() % 64 + 24;
    if (rings < 2) {
      const int draw = Rand() % 100;
      // A disc becomes a ring on 18 draws in 100, or always when it is the third-last disc, but
      // only while fewer than two rings exist; rings are larger and fainter.
      if (draw < 18 || j == n - 3) {
        d.ring = true;
        ++rings;
        d.radius = Rand() % 64 + 72;
        d.inner = std::max(3, d.radius - Rand() % 16 - 20);
        d.red = Rand() % 24 + 10;
        d.green = Rand() % 24 + 10;
        d.blue = Rand() % 24 + 10;
      }
    }
    d.timer = Rand() % 30 + 20;
  }
  Begin(layer, Op(count, params, 0, defaults[0]));
  return true;
}

void CDiscsEffect::DrawDisc(const SDisc& d, long long cx, long long cy) const {
  const int W = this->W(), H = this->H();
  const long long r = d.radius, v2 = static_cast<long long>(d.inner) * d.inner;
  for (long long y = std::max(0LL, cy - r); y <= std::min<long long>(H - 1, cy + r); ++y) {
    const long long dy = y - cy;
    const long long w = static_cast<long long>(std::sqrt(static_cast<double>(r * r - dy * dy)) + 0.5);
    // The default [1, 0) is empty, so plain discs skip no pixels; a ring skips the columns within
    // v of its centre.
    long long holeL = 1, holeR = 0;  // [holeL, holeR) is skipped
    if (d.ring && dy * dy <= v2) {
      const long long v = static_cast<long long>(std::sqrt(static_cast<double>(v2 - dy * dy)) + 0.5);
      holeL = cx - v, holeR = cx + v;
    }
    std::uint32_t* row = CBackBuffer::Pixels() + y * W;
    for (long long x = std::max(0LL, cx - w); x <= std::min<long long>(W - 1, cx + w); ++x) {
      if (x >= holeL && x < holeR) continue;
      const std::uint32_t p = row[x];
      // Each channel is raised by the disc's colour and saturates at 255, and the top byte is
      // kept.
      const int red = std::min(255, static_cast<int>((p >> 16) & 0xFF) + d.red);
      const int green = std::min(255, static_cast<int>((p >> 8) & 0xFF) + d.green);
      const int blue = std::min(255, static_cast<int>(p & 0xFF) + d.blue);
      row[x] = (p & 0xFF000000u) | static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 |
               static_cast<std::uint32_t>(blue);
    }
  }
}

void CDiscsEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  long long s = layer.Counter(), n = layer.Limit();
  if (n < 1) s = n = 1;
  auto at = [&](int a, int b) { return layer.P(a) + (static_cast<long long>(layer.P(b)) - layer.P(a)) * s / n; };
  // End A moves from (p2, p3) to (p4, p5) and end B from (p6, p7) to (p8, p9), both in step s of
  // n.
  const long long ax = at(2, 4), ay = at(3, 5), bx = at(6, 8), by = at(7, 9);
  for (int i = 0; i < m_count; ++i) {
    SDisc& d = m_discs[i];
    // A timer below 2 skips the disc for this frame and rearms it with Rand() % 60 + 30.
    if (d.timer < 2) {
      d.timer = Rand() % 60 + 30;
      continue;
    }
    --d.timer;
    // A place of 50 puts the disc halfway between the two ends.
    DrawDisc(d, ax + d.place * (bx - ax) / 100, ay + d.place * (by - ay) / 100);
  }
}
