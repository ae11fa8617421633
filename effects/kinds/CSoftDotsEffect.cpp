/*
 * Dots are kept in 1/16 pixels. Start sets the operands and emitter and gives birth to dots P(12)
 * up to P(12) + P(1), unless P(11) is set. DrawOver moves those dots while the count runs, gives
 * birth again to any that drift away, and has DrawDot add or take away colour in 8x8 blocks. The
 * level of each dot's colour runs from 100 toward P(13).
 */
#include "effects/kinds/CSoftDotsEffect.h"

#include <algorithm>

#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"

bool CSoftDotsEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  // The duration lives only in the limit: the operands are stored from p1 (word 30) on.
  const int defaults[14] = {20, 100, W(), H() - 180, 100, 100, 100, 255, 255, 255, 0, 0, 0, 100};
  // Entry 0 of defaults is the duration, used only by Begin below. The rest are the dot count,
  // emitter x and y, three motion percents, three strengths, p10, the keep flag p11, the first dot
  // p12 and the end level p13.
  for (int k = 1; k < 14; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
  // The first dot index is kept within 0..600.
  layer.P(12) = std::clamp(layer.P(12), 0, kDots);
  // With P(11) set, the dots, emitter and motion from an earlier start stay as they were.
  if (!layer.P(11)) {
    m_motion[0] = layer.P(4), m_motion[1] = layer.P(5), m_motion[2] = layer.P(6);
    m_emitter[0] = layer.P(2), m_emitter[1] = layer.P(3);
    // Example: P(12) = 550 and P(1) = 100 give min(600, 650) = 600.
    const int last = static_cast<int>(std::min<long long>(kDots, static_cast<long long>(layer.P(12)) + std::max(0, layer.P(1))));
    for (int i = layer.P(12); i < last; ++i) Birth(m_dots[i]);
  }
  Begin(layer, Op(count, params, 0, defaults[0]));
  return true;
}

void CSoftDotsEffect::Birth(SDot& d) const {
  // Around the emitter, drifting left and upwards; the motion values scale spread and speeds.
  auto fit = [](long long v) { return static_cast<int>(std::clamp(v, -100000000LL, 100000000LL)); };
  // x lies up to 399 pixels left of the emitter, that spread scaled by motion percent 0.
  d.x = fit((m_emitter[0] - CRandom::Next() % 400 * static_cast<long long>(m_motion[0]) / 100) * 16);
  // y lies within 80 pixels above or below the emitter.
  d.y = fit((m_emitter[1] + CRandom::Next() % 160 - 80LL) * 16);
  // Speeds are negative, in 1/16 pixels per draw: vx is -8..-39 and vy is -4..-27, each scaled by
  // its motion percent.
  d.vx = fit(-(CRandom::Next() % 32 + 8) * static_cast<long long>(m_motion[1]) / 100);
  d.vy = fit(-(CRandom::Next() % 24 + 4) * static_cast<long long>(m_motion[2]) / 100);
}

void CSoftDotsEffect::DrawDot(int cx, int cy, const int* strength, int u) {
  const int W = CBackBuffer::Width(), H = CBackBuffer::Height();
  // The 8x8 block covers cx - 4 .. cx + 3, so blocks that would cross an edge are skipped.
  if (cx < 4 || cy < 4 || cx > W - 4 || cy > H - 4) return;
  for (int r = 0; r < 8; ++r) {
    std::uint32_t* row = CBackBuffer::Pixels() + static_cast<std::size_t>(cy - 4 + r) * W + cx - 4;
    for (int c = 0; c < 8; ++c) {
      // a and b are odd half-pixel offsets -7..7 from the block centre, so q runs from 4 next to
      // the centre to 196 in the corners.
      const int a = 2 * c - 7, b = 2 * r - 7, q = 2 * (a * a + b * b);
      // The top byte of the pixel is kept as it was.
      std::uint32_t p = row[c], out = p & 0xFF000000u;
      for (int ch = 0; ch < 3; ++ch) {
        const int P = strength[ch], shift = 16 - 8 * ch;
        int v = static_cast<int>((p >> shift) & 0xFF);
        // A positive strength adds u * (P - q) / 100, and a negative one takes off u * (-P - q) /
        // 100, each at least 0. Example: P = 255 and u = 100 add 251 next to the centre and 59 in
        // a corner.
        if (P >= 0)
          v = std::min(255, v + static_cast<int>(std::clamp(static_cast<long long>(u) * (P - q) / 100, 0LL, 255LL)));
        else
          v = std::max(0, v - static_cast<int>(std::clamp(static_cast<long long>(u) * (P + q) / -100, 0LL, 255LL)));
        out |= static_cast<std::uint32_t>(v) << shift;
      }
      row[c] = out;
    }
  }
}

void CSoftDotsEffect::DrawOver(EffectLayer& layer, int) {
  if (!CBackBuffer::Exists()) return;
  int s, n;
  Progress(layer, s, n);
  // u runs linearly from 100 when s is 0 to P(13) when s equals n, and is clamped to 0..100.
  const int u = static_cast<int>(std::clamp(100 + s * (static_cast<long long>(layer.P(13)) - 100) / n, 0LL, 100LL));
  const int strength[3] = {layer.P(7), layer.P(8), layer.P(9)};
  // Once the count ends, the dots stop moving but are still drawn.
  const bool running = layer.Counter() < layer.Limit();
  const int last = static_cast<int>(std::min<long long>(kDots, static_cast<long long>(layer.P(12)) + std::max(0, layer.P(1))));
  for (int i = std::clamp(layer.P(12), 0, kDots); i < last; ++i) {
    SDot& d = m_dots[i];
    if (running) {
      d.x += d.vx, d.y += d.vy;
      // A dot is born again once it is more than 64 pixels past the top or left edge, or when it
      // runs far off.
      if (d.y < -64 * 16 || d.x < -64 * 16 || d.y > 100000000 || d.x > 100000000) Birth(d);
    }
    DrawDot(d.x / 16, d.y / 16, strength, u);
  }
}
