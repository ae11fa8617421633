/*
 * Sprites belong to the instance: 200 petals or 100 snowflakes. Each sprite keeps a position X, Y
 * in units that Place scales by its cell size into pixels x, y. The constructor builds sway tables
 * per period; snowflakes are born there and petals in Reset. Tick clears m_moved, so that however
 * many layers draw in a tick, DrawOver moves the sprites once. It then draws those whose class
 * lies within P(0)..P(1).
 */
#include "effects/kinds/CSpriteSheetEffect.h"

#include <cmath>

#include "effects/CEffectPixels.h"
#include "platform/CRandom.h"
#include "graphics/CPicture.h"

namespace {
constexpr double kTurn = 6.28318;
// Each class's cell size and its row in the sheet; rows add up the sizes above them, so 0, 64, 112
// for snow.
constexpr int kPetalCell[3] = {32, 16, 8}, kPetalRow[3] = {0, 32, 48};
constexpr int kSnowCell[6] = {64, 48, 32, 24, 16, 8}, kSnowRow[6] = {0, 64, 112, 144, 168, 184};
int Rand() { return CRandom::Next(); }
}  // namespace

CSpriteSheetEffect::CSpriteSheetEffect(CEffectManager* manager, int kind)
    : CEffect(manager, kind), m_petals(kind == 12), m_firstPeriod(kind == 12 ? 30 : 20) {
  m_sheet = std::make_unique<CPicture>(m_petals ? "sys\\eff_saku" : "sys\\eff_snow", 1, 1, true);
  m_sprites.resize(m_petals ? 200 : 100);
  for (int t = 0; t < 10; ++t) {
    const int P = m_firstPeriod + t;
    for (int j = 0; j < P; ++j) {
      if (m_petals) {
        // Each petal x sway is the step between cosine samples a quarter period ahead, so over a
        // whole period the unrounded steps nearly cancel.
        m_swayX[t][j] = static_cast<int>(2000 * (std::cos(kTurn * (P / 4 + j + 1) / P) - std::cos(kTurn * (P / 4 + j) / P)) + 0.5);
        // The sine repeats every half period; sin from 0 to 1 gives -240..60, mostly against the
        // 200..349 fall speed.
        m_swayY[t][j] = static_cast<int>((std::sin(kTurn * (j % (P / 2)) / P) - 0.8) * 300);
      } else {
        m_swayX[t][j] = static_cast<int>(1000 * (std::cos(kTurn * (j + 1) / P) - std::cos(kTurn * j / P)) + 0.5);
      }
    }
  }
  if (!m_petals)
    for (SSprite& s : m_sprites) Birth(s);
}

CSpriteSheetEffect::~CSpriteSheetEffect() = default;

bool CSpriteSheetEffect::SheetLoaded() const { return m_sheet && m_sheet->IsLoaded(); }

int CSpriteSheetEffect::PetalFrame(int phase, int period) {
  // Example: period 32 and phase 20 give q = 5, so frame 3.
  const int q = phase * 8 / (period < 1 ? 1 : period);
  return q < 5 ? q : 8 - q;
}

// For r in 0..25599, class 0 has 1 chance in 25600, class 1 has 9, and the classes from 5 down
// grow more likely.
int CSpriteSheetEffect::SnowClass(int r) {
  if (r == 0) return 0;
  if (r <= 9) return 1;
  if (r < 2000) return 2;
  if (r < 6000) return 3;
  if (r < 14000) return 4;
  return 5;
}

int CSpriteSheetEffect::CellSize(int cls) const { return m_petals ? kPetalCell[cls] : kSnowCell[cls]; }

void CSpriteSheetEffect::Reset(EffectLayer*, int) {
  if (!m_petals) return;
  for (int i = 0; i < 200; ++i) {
    // The classes are fixed: sprites 0..49 are class 2, 50..84 class 1, and the rest class 0.
    m_sprites[i].cls = i < 50 ? 2 : (i < 85 ? 1 : 0);
    Birth(m_sprites[i]);
  }
}

void CSpriteSheetEffect::Place(SSprite& s) const {
  const int d = CellSize(s.cls);
  // Example: d = 32 and X = 5120 give x = 64.
  s.x = static_cast<int>(d * s.X / 2560);
  s.y = static_cast<int>(d * s.Y / 2560);
  if (m_petals) s.frame = PetalFrame(s.phase, s.period);
}

void CSpriteSheetEffect::Birth(SSprite& s) {
  if (m_petals) {
    s.frame = 0;
  } else {
    s.cls = SnowClass(Rand() % 25600);
    s.frame = Rand() % 4;
  }
  const int d = CellSize(s.cls);
  // Scaled by 64 / d here and by d / 2560 in Place, x comes out about rand / 40, which spreads
  // births over the screen width whatever the class.
  s.X = static_cast<long long>(Rand() % (W() * 40)) * 64 / d;
  s.Y = static_cast<long long>(Rand() % (H() * 40)) * 64 / d;
  if (m_petals) {
    s.vx = Rand() % 600 - 300;
    s.vy = Rand() % 150 + 200;
    s.phase = 0;
    s.period = Rand() % 10 + 30;
  } else {
    s.vx = Rand() % 300 - 150;
    s.vy = Rand() % 200 + 500;
    s.phase = 0;
    s.period = Rand() % 10 + 20;
  }
  Place(s);
}

void CSpriteSheetEffect::Move(SSprite& s) {
  const int t = s.period - m_firstPeriod;
  // The period never changes after birth, so t stays 0..9 and phase stays below 40, within the
  // tables.
  if (++s.phase >= s.period) s.phase = 0;
  s.X += s.vx + m_swayX[t][s.phase];
  s.Y += s.vy + (m_petals ? m_swayY[t][s.phase] : 0);
  Place(s);
  if (s.y >= H()) {
    Birth(s);
    // Y = -1000 puts the reborn sprite above the top: with d = 32, y = -12.
    s.Y = -1000;
    Place(s);
  }
}

bool CSpriteSheetEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  if (m_petals) {
    layer.P(0) = Op(count, params, 0, 0);
    layer.P(1) = Op(count, params, 1, 2);
    // Petals drawn per layer: 0..200.
    layer.P(2) = CEffectPixels::Clamp(Op(count, params, 2, 100), 0, 200);
    Begin(layer, 99999);
  } else {
    layer.P(0) = Op(count, params, 0, 0);
    layer.P(1) = Op(count, params, 1, 5);
    // For snow, operands of -1 are read as the defaults.
    if (layer.P(0) == -1) layer.P(0) = 0;
    if (layer.P(1) == -1) layer.P(1) = 5;
    Begin(layer, 9999);
  }
  return true;
}

void CSpriteSheetEffect::DrawOver(EffectLayer& layer, int) {
  if (!m_moved) {
    for (SSprite& s : m_sprites) Move(s);
    m_moved = true;
  }
  if (!SheetLoaded()) return;
  // Petals draw only the first P(2) sprites; snow draws all of them.
  const int drawn = m_petals ? CEffectPixels::Clamp(layer.P(2), 0, 200) : static_cast<int>(m_sprites.size());
  for (int i = 0; i < drawn; ++i) {
    const SSprite& s = m_sprites[i];
    if (s.cls < layer.P(0) || s.cls > layer.P(1)) continue;
    const int d = CellSize(s.cls);
    m_sheet->Draw(s.x, s.y, d * s.frame, m_petals ? kPetalRow[s.cls] : kSnowRow[s.cls], d, d, 1);
  }
}
