#pragma once
// Kind 91: a band of screen rows showing picture rows that scroll with the counter and crowd
// together further down, fading as they recede.
#include "effects/CEffect.h"

class CRecedingScrollEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void Update(EffectLayer& layer, int index) override;
  void DrawOver(EffectLayer& layer, int index) override;
  // Picture row and opacity (0..256) of band row j.
  static void Row(const EffectLayer& layer, int j, int pictureHeight, int& row, int& opacity);

 private:
  CPicture* Source(const EffectLayer& layer) const;
};
