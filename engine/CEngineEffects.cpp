// Engine operations carried out by the scene layers. Until that subsystem is complete, operations here keep
// their declared shape and a plain default.
#include "engine/CEngine.h"

void CEngine::CreateEffects() {}
void CEngine::DestroyEffects() {}
void CEngine::UpdateEffects() {}
void CEngine::AdvanceEffects(int) {}
void CEngine::FinishEffects() {}
void CEngine::DrawEffects(int) {}
void CEngine::TickEffects() {}
void CEngine::RefreshEffects() {}
void CEngine::DrawOverlap(int) {}
void CEngine::ResetLayersCommand() {}
void CEngine::LayerEffectCommand(int, const std::int32_t*) {}
void CEngine::ResetLayerCommand(int) {}
void CEngine::LoadPictureCommand(int, const char*) {}
void CEngine::LayerRectCommand(int, const std::int32_t*) {}
void CEngine::CaptureCommand() { EraseSprites(); }
void CEngine::OverlapCommand(int count, const std::int32_t* words) {
  if (count >= 1 && words) m_overlapKind = words[0];
  if (count >= 2 && words) m_overlapTime = words[1];
}
