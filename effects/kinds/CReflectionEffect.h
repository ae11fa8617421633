#pragma once
// Kind 24: the rows from p1 down mirror the rows above it, displaced by a wave that grows towards
// the bottom. The row table is rebuilt on every drawn frame.
#include <vector>

#include "effects/CEffect.h"

class CReflectionEffect : public CEffect {
 public:
  CReflectionEffect(CEffectManager* manager, int kind) : CEffect(manager, kind), m_rows(static_cast<std::size_t>(H() > 0 ? H() : 0)) {}
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override;
  void DrawOver(EffectLayer& layer, int) override;
  bool Finish(EffectLayer&, int) override { return true; }
  // Fills the source row of each row from `first` down for frame t.
  static void BuildRows(int first, int height, int t, int* rows);

 private:
  std::vector<int> m_rows;
  int m_frame = 0;
};
