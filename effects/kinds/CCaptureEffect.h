#pragma once
// Kind 73: after the layers below and this layer's picture are drawn, the back buffer is copied
// into the saved screen, which kinds 2 and 60 show later.
#include <memory>

#include "effects/CEffect.h"
#include "graphics/CPicture.h"

class CCaptureEffect : public CEffect {
 public:
  using CEffect::CEffect;
  bool Start(EffectLayer& layer, int count, const std::int32_t* params, int) override {
    const int duration = Op(count, params, 0, 20);
    for (int k = 1; k <= 15; ++k) layer.P(k) = Op(count, params, k, 0);
    if (!m_saved) m_saved = std::make_unique<CPicture>(W(), H());
    Begin(layer, duration);
    return true;
  }
  void DrawOver(EffectLayer&, int) override {
    if (m_saved) m_saved->CaptureScreen();
  }
  // Null until a capture layer has been started in this session.
  CPicture* SavedScreen() const { return m_saved.get(); }

 private:
  std::unique_ptr<CPicture> m_saved;
};
