#pragma once
// Kinds 82 and 83: fields of copies of the picture drawn through its mask. Kind 82 scatters
// copies that drift across the screen and grow; kind 83 rows of copies fading in over bands of
// the screen.
#include "effects/CEffect.h"

class CPictureFieldEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
};
