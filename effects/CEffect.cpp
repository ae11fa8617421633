/*
 * Gives every effect kind its default behaviour: Start and Finish return false, the standard
 * picture draw is allowed, and the other hooks do nothing. The protected helpers write the
 * record's active, kind, counter, limit and opaque words, or fetch a drawable picture through the
 * manager.
 */
#include "effects/CEffect.h"

#include "effects/CEffectManager.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

bool CEffect::Start(EffectLayer&, int, const std::int32_t*, int) { return false; }
bool CEffect::Finish(EffectLayer&, int) { return false; }
void CEffect::Tick(EffectLayer&, int) {}
void CEffect::Reset(EffectLayer*, int) {}
void CEffect::Update(EffectLayer&, int) {}
void CEffect::DrawOver(EffectLayer&, int) {}
bool CEffect::DrawPicture(EffectLayer&, int) { return true; }
void CEffect::Refresh(EffectLayer&, int) {}

void CEffect::Begin(EffectLayer& layer, int limit) const {
  layer[EffectLayer::kActive] = 1;
  layer[EffectLayer::kKind] = m_kind;
  layer[EffectLayer::kCounter] = 0;
  layer[EffectLayer::kLimit] = limit;
}

// A layer without a picture has nothing left to show under another kind, so it is switched off
// instead of keeping a kind.
void CEffect::HandBack(EffectLayer& layer, int index, int kind) const {
  if (!layer.HasPicture()) {
    SwitchOff(layer, index);
    return;
  }
  layer[EffectLayer::kKind] = kind;
}

void CEffect::SwitchOff(EffectLayer& layer, int index) const {
  layer[EffectLayer::kActive] = 0;
  layer[EffectLayer::kKind] = 0;
  // The opaque word goes back to the manager's per-layer default, as in ResetLayer.
  layer[EffectLayer::kOpaque] = CEffectManager::IsOpaqueLayer(index) ? 1 : 0;
}

CPicture* CEffect::SlotPicture(int slot) const {
  CPicture* p = m_manager->GetPicture(slot);
  return (p && p->IsLoaded() && p->Pixels() && p->Width() > 0 && p->Height() > 0) ? p : nullptr;
}

CPicture* CEffect::LayerPicture(const EffectLayer& layer) const {
  return layer.HasPicture() ? SlotPicture(layer[EffectLayer::kSlot]) : nullptr;
}

// For example, limit 0 and counter 3 give n = 1 and s = 1; counter -2 with limit 8 gives s = 0.
void CEffect::Progress(const EffectLayer& layer, int& s, int& n) {
  n = layer.Limit() < 1 ? 1 : layer.Limit();
  s = layer.Counter() < 0 ? 0 : (layer.Counter() > n ? n : layer.Counter());
}

int CEffect::W() const { return CBackBuffer::Width(); }
int CEffect::H() const { return CBackBuffer::Height(); }
