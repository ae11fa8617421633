/*
 * Each instance loads "sys\kirakira" and copies the low byte of its top-left 64x64 pixels into
 * m_table. Start sets the sparkle count and the area, and gives the twenty sparkles random ages.
 * Each DrawOver first ages every sparkle, giving birth again to those at the end of their life. It
 * then adds the table, cut by the sparkle's level, to the back buffer for the first P(0) sparkles.
 */
#include "effects/kinds/CSparkleEffect.h"

#include <algorithm>

#include "effects/CEffectPixels.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

CSparkleEffect::CSparkleEffect(CEffectManager* manager, int kind) : CEffect(manager, kind) {
  m_picture = std::make_unique<CPicture>("sys\\kirakira");
  const CPicture* p = m_picture.get();
  // Without a picture of at least 64x64, m_loaded stays false and DrawOver only ages the sparkles.
  if (p->IsLoaded() && p->Pixels() && p->Width() >= 64 && p->Height() >= 64) {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) m_table[y * 64 + x] = static_cast<std::uint8_t>(p->Pixels()[y * p->Width() + x] & 0xFF);
    m_loaded = true;
  }
}

CSparkleEffect::~CSparkleEffect() = default;

bool CSparkleEffect::Start(EffectLayer& layer, int count, const std::int32_t* params, int) {
  const int W = this->W(), H = this->H();
  // Between 1 and 20 sparkles are drawn.
  layer.P(0) = std::clamp(Op(count, params, 0, 20), 1, 20);
  // The area's origin stays 32 pixels inside the screen.
  layer.P(1) = std::clamp(Op(count, params, 1, 32), 32, W - 32);
  layer.P(2) = std::clamp(Op(count, params, 2, 32), 32, H - 32);
  // The area's width is at least 1 and at most W - P(1) - 33; with W = 640 and P(1) = 32 that is
  // min(576, 575) = 575.
  layer.P(3) = std::max(1, std::min(std::max(Op(count, params, 3, W - 64), 1), W - layer.P(1) - 33));
  layer.P(4) = std::max(1, std::min(std::max(Op(count, params, 4, H - 64), 1), H - layer.P(2) - 33));
  for (SSparkle& s : m_sparkles) {
    Birth(s, layer);
    // Random ages keep the sparkles from pulsing together.
    s.age = CRandom::Next() % s.life;
  }
  Begin(layer, 99999);
  return true;
}

void CSparkleEffect::Birth(SSparkle& s, const EffectLayer& layer) const {
  const int W = this->W(), H = this->H();
  s.age = 0;
  // Each life lasts 5..12 ticks.
  s.life = CRandom::Next() % 8 + 5;
  // x is P(1) + rand mod P(3) - 32, clamped to 32..W - 32; a draw of 0 with P(1) = 32 gives 0,
  // which clamps to 32.
  s.x = static_cast<int>(std::clamp(layer.P(1) + static_cast<long long>(CRandom::Next() % std::max(1, layer.P(3))) - 32, 32LL,
                                    static_cast<long long>(W - 32)));
  s.y = static_cast<int>(std::clamp(layer.P(2) + static_cast<long long>(CRandom::Next() % std::max(1, layer.P(4))) - 32, 32LL,
                                    static_cast<long long>(H - 32)));
}

int CSparkleEffect::Level(int age, int life) {
  // The rise takes about 70% of the life. For life 10, rise is 7 and fall is 3; age 7 gives 100
  // and age 9 gives 33.
  const int rise = std::max((7 * life + 5) / 10, 1), fall = std::max(life - rise, 1);
  const int level = age <= rise ? age * 100 / rise : (life - age) * 100 / fall;
  return std::clamp(level, 0, 100);
}

void CSparkleEffect::DrawOver(EffectLayer& layer, int) {
  for (SSparkle& s : m_sparkles) {
    // Ageing runs before the loaded check, so the timing goes on even when nothing is drawn.
    if (s.age + 1 < s.life)
      ++s.age;
    else
      Birth(s, layer);
  }
  if (!m_loaded || !CBackBuffer::Exists()) return;
  const int W = this->W(), H = this->H();
  const int count = std::clamp(layer.P(0), 0, 20);
  for (int i = 0; i < count; ++i) {
    const SSparkle& s = m_sparkles[i];
    const int v = Level(s.age, s.life) * 255 / 100;
    for (int y = 0; y < 64; ++y) {
      const int sy = s.y + y;
      if (sy < 0 || sy >= H) continue;
      std::uint32_t* row = CBackBuffer::Pixels() + static_cast<std::size_t>(sy) * W;
      for (int x = 0; x < 64; ++x) {
        const int t = m_table[y * 64 + x], sx = s.x + x;
        // Pixels are clipped one by one; table zeros are skipped.
        if (t == 0 || sx < 0 || sx >= W) continue;
        // Only texels brighter than 255 - v add anything. At v = 128, t = 200 adds 73; at v = 255
        // the full t is added.
        const int add = std::max(t - (255 - v), 0);
        std::uint32_t p = row[sx], out = 0;
        // All four bytes get the same addition, each capped at 255.
        for (int k = 0; k < 32; k += 8) out |= static_cast<std::uint32_t>(std::min(255, static_cast<int>((p >> k) & 0xFF) + add)) << k;
        row[sx] = out;
      }
    }
  }
}
