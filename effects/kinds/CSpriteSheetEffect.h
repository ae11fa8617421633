#pragma once
// Kinds 12 (swaying petals from "sys\eff_saku", 200 sprites in three fixed size classes) and 14
// (falling snow from "sys\eff_snow", 100 sprites of six size classes drawn at each birth). The
// sprites belong to the instance: starting the kind only chooses which size classes a layer shows.
#include <memory>
#include <vector>

#include "effects/CEffect.h"

class CSpriteSheetEffect : public CEffect {
 public:
  struct SSprite {
    int cls = 0, frame = 0, x = 0, y = 0;
    long long X = 0, Y = 0;
    int vx = 0, vy = 0, phase = 0, period = 30;
  };
  CSpriteSheetEffect(CEffectManager* manager, int kind);
  ~CSpriteSheetEffect() override;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void Reset(EffectLayer* layer, int index) override;
  void Tick(EffectLayer&, int) override { m_moved = false; }
  void DrawOver(EffectLayer& layer, int) override;

  // Kind 12's frame for a phase of a period: 0, 1, 2, 3, 4, 3, 2, 1.
  static int PetalFrame(int phase, int period);
  // Kind 14's size class for r = rand mod 25600.
  static int SnowClass(int r);
  int CellSize(int cls) const;
  const std::vector<SSprite>& Sprites() const { return m_sprites; }
  std::vector<SSprite>& Sprites() { return m_sprites; }
  void Birth(SSprite& sprite);
  void Move(SSprite& sprite);
  bool SheetLoaded() const;

 private:
  void Place(SSprite& sprite) const;

  bool m_petals;
  std::unique_ptr<CPicture> m_sheet;
  std::vector<SSprite> m_sprites;
  bool m_moved = false;
  // Sway tables by period (30..39 for petals, 20..29 for snow) and phase.
  int m_firstPeriod;
  int m_swayX[10][40] = {}, m_swayY[10][40] = {};
};
