#pragma once
// Kind 42: up to 20 sparkles of 64x64 pixels from "sys\kirakira", added to the screen as they
// rise and fade over their short lives.
#include <memory>

#include "effects/CEffect.h"

class CSparkleEffect : public CEffect {
 public:
  struct SSparkle {
    int age = 0, life = 5, x = 0, y = 0;
  };
  CSparkleEffect(CEffectManager* manager, int kind);
  ~CSparkleEffect() override;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  // The level (0..100) of a sparkle of this age and life.
  static int Level(int age, int life);
  bool Loaded() const { return m_loaded; }
  const SSparkle& Sparkle(int i) const { return m_sparkles[i]; }

 private:
  void Birth(SSparkle& s, const EffectLayer& layer) const;

  std::unique_ptr<CPicture> m_picture;
  std::uint8_t m_table[64 * 64] = {};
  bool m_loaded = false;
  SSparkle m_sparkles[20];
};
