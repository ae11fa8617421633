#pragma once
// Kinds 0 and 55: the layer's picture as it is, with a long count (99999 or 9999).
#include "effects/CEffect.h"

class CPlainEffect : public CEffect {
 public:
  CPlainEffect(CEffectManager* manager, int kind, int limit) : CEffect(manager, kind), m_limit(limit) {}
  bool Start(EffectLayer& layer, int, const std::int32_t*, int) override {
    Begin(layer, m_limit);
    return true;
  }

 private:
  int m_limit;
};
