#pragma once
// Kind 59, the transition layer: runs one of its wipes over the count from this layer's picture
// (or the screen as the layers below drew it) to the picture of a target layer, then hands the
// scene to that layer. It also runs the overlap screen's transitions.
#include <memory>

#include "effects/CEffect.h"
#include "effects/wipes/CWipe.h"

class CTransitionEffect : public CEffect {
 public:
  static constexpr int kWipes = 256;
  CTransitionEffect(CEffectManager* manager, int kind);
  ~CTransitionEffect() override;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  bool DrawPicture(EffectLayer&, int) override { return false; }
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer& layer, int) override;
  void DrawOverlap(int kind, CPicture* before, CPicture* after, int step, int time);
  // The step drawn at the layer's count (after the percent curve), of n = limit - 1.
  static void Step(const EffectLayer& layer, int& s, int& n);
  // Whether a wipe kind draws anything.
  bool HasWipe(int kind) const { return kind >= 0 && kind < kWipes && m_wipes[kind] != nullptr; }

 private:
  std::unique_ptr<CWipe> m_wipes[kWipes];
};
