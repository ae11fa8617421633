/*
 * Keeps kPerLayer particles for each effect layer in one vector, sliced by Of, and moves and draws
 * them for two kinds. Start reads the operands and gives each live particle its first place
 * through Birth. Update moves the particles each step, and DrawOver draws kind 70 as picture cells
 * from a slot and kind 85 as round brightened spots. Refresh scatters kind 85 anew. Kind 70 keeps
 * its motion values in m_motion, which every layer shares and the last start sets.
 */
#include "effects/kinds/CParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/CEffectManager.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

namespace {
int Rand() { return CRandom::Next(); }
constexpr long long kFarAway = 1000000;  // pixels
}

CParticleEffect::CParticleEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_particles.resize(static_cast<std::size_t>(CEffectManager::kLayers) * kPerLayer);
}

bool CParticleEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int index) {
  const int W = this->W(), H = this->H();
  if (index < 0 || index >= CEffectManager::kLayers) return false;
  if (m_kind == 70) {
    // The duration lives only in the limit: the operands are stored from p1 (word 30) on.
    static constexpr int kDefaults[20] = {20, 100, 100, 100, 0, 1, 600, 300, 100, -100, 10, 0, 0, 0, 100, 100, 100, 50, 1, 1};
    for (int k = 1; k < 20; ++k) layer.P(k) = Op(count, params, k, kDefaults[k]);
    // P1 is the particle count and P13 the first index; the count is cut so P13 + P1 stays within
    // the layer's slice, so P13 at 250 leaves room for at most 50.
    layer.P(1) = std::clamp(layer.P(1), 1, kPerLayer);
    layer.P(5) = std::max(1, layer.P(5));
    layer.P(13) = std::clamp(layer.P(13), 0, kPerLayer - 1);
    layer.P(1) = std::min(layer.P(1), kPerLayer - layer.P(13));
    layer.P(18) = std::max(1, layer.P(18));
    // A nonzero P12 keeps the particles and motion values of the previous start.
    if (!layer.P(12)) {
      m_motion[0] = std::clamp(layer.P(9), -10000, 10000), m_motion[1] = std::clamp(layer.P(10), -10000, 10000);
      m_motion[2] = std::clamp(layer.P(11), -10000, 10000);
      SParticle* ps = Of(index);
      for (int i = layer.P(13); i < layer.P(13) + layer.P(1); ++i) Birth(layer, ps[i], true);
    }
  } else {
    const int defaults[12] = {20, 10, 100, 3, 30, 255, 3, 3, 0, 0, W, H};
    for (int k = 0; k < 8; ++k) layer.P(k) = Op(count, params, k, defaults[k]);
    layer.P(1) = std::clamp(layer.P(1), 0, kPerLayer);
    // P2 is ten times the size in pixels; a value below 81 becomes 81, which gives a size of 8
    // plus up to 7.
    if (layer.P(2) <= 80) layer.P(2) = 81;
    // The rectangle only when all twelve operands are given; kept inside the screen.
    const bool rect = count >= 12;
    layer.P(8) = std::clamp(rect ? Op(count, params, 8, 0) : 0, 0, W - 1);
    // The top stays at least 3 rows above the bottom of the screen, and the height is at least 3.
    layer.P(9) = std::clamp(rect ? Op(count, params, 9, 0) : 0, 0, H - 3);
    layer.P(10) = std::clamp(rect ? Op(count, params, 10, W) : W, 1, W - layer.P(8));
    layer.P(11) = std::clamp(rect ? Op(count, params, 11, H) : H, 3, H - layer.P(9));
    SParticle* ps = Of(index);
    for (int i = 0; i < layer.P(1); ++i) Birth(layer, ps[i], true);
  }
  Begin(layer, m_kind == 70 ? Op(count, params, 0, 20) : layer.P(0));
  return true;
}

void CParticleEffect::Birth(const EffectLayer& layer, SParticle& p, bool anywhere) const {
  if (m_kind == 70) {
    const int spread = std::max(1, layer.P(8));
    // The cell is one of P18 rows by P5 columns of the sheet, capped at a million.
    p.cell = static_cast<int>(Rand() % std::clamp(static_cast<long long>(layer.P(18)) * layer.P(5), 1LL, 1000000LL));
    p.x = static_cast<int>(std::clamp((layer.P(6) + static_cast<long long>(Rand() % spread) - spread / 2) * 16, -100000000LL, 100000000LL));
    p.y = static_cast<int>(std::clamp((layer.P(7) + static_cast<long long>(Rand() % spread) - spread / 2) * 16, -100000000LL, 100000000LL));
    // The motion values: horizontal and vertical speed in 1/10 pixel, a pull in 1/100 pixel.
    p.vx = (m_motion[0] * 16 / 10) + Rand() % 33 - 16;
    p.vy = -(std::abs(m_motion[1]) * 16 / 10) - Rand() % 16;
    p.size = 0;
  } else {
    const int W = this->W(), H = this->H();
    const int x = std::clamp(layer.P(8), 0, W), y = std::clamp(layer.P(9), 0, H), w = std::clamp(layer.P(10), 1, W),
              h = std::clamp(layer.P(11), 1, H);
    // For example, P2 at 200 gives a radius of 20 plus 0 to 19 pixels.
    p.size = std::min(layer.P(2) / 10, 400) + Rand() % std::clamp(layer.P(2) / 10, 1, 400);
    p.y = (y + Rand() % std::max(1, h)) * 16;
    // Reborn particles enter just outside the side they drift in from, one radius away from it.
    p.x = anywhere ? (x + Rand() % std::max(1, w)) * 16 : (layer.P(4) > 0 ? x - p.size : x + w + p.size) * 16;
    // P4 is a speed in 1/30 pixel and its sign is the direction: 30 gives 16 plus 1 to 8
    // sixteenths a step.
    p.vx = (layer.P(4) > 0 ? 1 : -1) * (std::clamp(layer.P(4), -30000, 30000) * (layer.P(4) > 0 ? 16 : -16) / 30 + Rand() % 8 + 1);
    p.vy = 0;
  }
}

void CParticleEffect::Refresh(EffectLayer& layer, int index) {
  if (m_kind != 85 || index < 0 || index >= CEffectManager::kLayers) return;
  SParticle* ps = Of(index);
  // Only kind 85 is scattered again; each of its live particles is reborn at a random place in the
  // rectangle.
  for (int i = 0; i < std::clamp(layer.P(1), 0, kPerLayer); ++i) Birth(layer, ps[i], true);
}

void CParticleEffect::Update(EffectLayer& layer, int index) {
  if (index < 0 || index >= CEffectManager::kLayers) return;
  SParticle* ps = Of(index);
  if (m_kind == 70) {
    // Kind 70 stops drawing with its count, so its particles stop with it.
    if (layer.Counter() >= layer.Limit()) return;
    const int first = std::clamp(layer.P(13), 0, kPerLayer), last = static_cast<int>(std::min<long long>(kPerLayer, static_cast<long long>(first) + std::max(0, layer.P(1))));
    const long long speed = std::clamp(layer.P(16), -10000, 10000);
    auto fit = [](long long v) { return static_cast<int>(std::clamp(v, -100000000LL, 100000000LL)); };
    for (int i = first; i < last; ++i) {
      // P16 scales the speed in percent, and the pull from m_motion[2], in 1/100 pixel, adds to
      // the vertical speed each step; all values are held within ±10^8 sixteenths.
      ps[i].x = fit(ps[i].x + ps[i].vx * speed / 100);
      ps[i].y = fit(ps[i].y + ps[i].vy * speed / 100);
      ps[i].vy = fit(ps[i].vy + m_motion[2] * 16LL / 100);
    }
    return;
  }
  // Kind 85 keeps drawing after its count, so its particles drift on every update: sideways
  // only, each one that leaves its rectangle born again at the side it drifts in from.
  const long long x = layer.P(8), w = layer.P(10);
  for (int i = 0; i < std::clamp(layer.P(1), 0, kPerLayer); ++i) {
    SParticle& p = ps[i];
    // The test uses the position after the step; a reborn particle does not take that step.
    const long long px = (static_cast<long long>(p.x) + p.vx) / 16;
    // A particle far off its way (a record changed under it) is born again as well.
    if ((layer.P(4) > 0 && px > x + w) || (layer.P(4) <= 0 && px < x - static_cast<long long>(layer.P(2)) * 5 / 4) ||
        px < -kFarAway || px > kFarAway)
      Birth(layer, p, false);
    else
      p.x += p.vx;
  }
}

void CParticleEffect::DrawOver(EffectLayer& layer, int index) {
  if (index < 0 || index >= CEffectManager::kLayers || !CBackBuffer::Exists()) return;
  SParticle* ps = Of(index);
  const int W = this->W(), H = this->H();
  if (m_kind == 70) {
    CPicture* sheet = SlotPicture(std::clamp(layer.P(4), 0, CEffectManager::kLayers - 1));
    int s, n;
    Progress(layer, s, n);
    // The level runs in percent from P15 at the start to P14 at the end.
    const int level = static_cast<int>(layer.P(15) + (static_cast<long long>(layer.P(14)) - layer.P(15)) * s / n);
    if (!sheet || level <= 0 || layer.Counter() >= layer.Limit()) return;
    const int cw = std::max(1, layer.P(2)), ch = std::max(1, layer.P(3)), columns = std::max(1, layer.P(5));
    const int first = std::clamp(layer.P(13), 0, kPerLayer), last = static_cast<int>(std::min<long long>(kPerLayer, static_cast<long long>(first) + std::max(0, layer.P(1))));
    for (int i = first; i < last; ++i) {
      // The particle marks the centre of its cell; only centres on the screen are drawn.
      const int x = ps[i].x / 16, y = ps[i].y / 16;
      if (x < 0 || y < 0 || x >= W || y >= H) continue;
      const long long sx = static_cast<long long>(ps[i].cell % columns) * cw, sy = static_cast<long long>(ps[i].cell / columns) * ch;
      // Cells more than 100000 pixels into the sheet are skipped, so the ints passed to the draw
      // calls stay in range.
      if (sx > 100000 || sy > 100000) continue;
      if (level >= 100)
        sheet->Draw(x - cw / 2, y - ch / 2, static_cast<int>(sx), static_cast<int>(sy), cw, ch, 1);
      else
        sheet->DrawKeyedFaded(x - cw / 2, y - ch / 2, static_cast<int>(sx), static_cast<int>(sy), cw, ch, level);
    }
    return;
  }
  // Kind 85: soft round particles of added brightness p5, with p6 and p7 as the tint of green
  // and blue (in 1/3 of the brightness).
  const int bright = std::clamp(layer.P(5), 0, 255);
  for (int i = 0; i < std::clamp(layer.P(1), 0, kPerLayer); ++i) {
    const SParticle& p = ps[i];
    const int r = std::clamp(p.size, 1, 800), cx = p.x / 16, cy = p.y / 16;
    for (int y = std::max(0, cy - r); y <= std::min(H - 1, cy + r); ++y) {
      std::uint32_t* row = CBackBuffer::Pixels() + static_cast<std::size_t>(y) * W;
      for (int x = std::max(0, cx - r); x <= std::min(W - 1, cx + r); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 > r * r) continue;
        // The added brightness falls from bright at the centre to 0 at the rim: r 4 with d2 8
        // gives half.
        const int add = bright * (r * r - d2) / (r * r);
        // Byte 0 takes P7 thirds and byte 1 P6 thirds of the brightness, and byte 2 takes all of
        // it; the top byte is kept and each sum stops at 255.
        const int adds[3] = {add * std::clamp(layer.P(7), 0, 3) / 3, add * std::clamp(layer.P(6), 0, 3) / 3, add};
        std::uint32_t px = row[x], out = px & 0xFF000000u;
        for (int c = 0; c < 3; ++c) out |= static_cast<std::uint32_t>(std::min(255, static_cast<int>((px >> (8 * c)) & 0xFF) + adds[c])) << (8 * c);
        row[x] = out;
      }
    }
  }
}
