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
void CEngine::DrawOverlap(int) {}
