// Engine operations carried out by the scene layers: the frame's layer calls, the script's layer
// commands and the overlap transition.
#include "effects/CEffectManager.h"
#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

// The manager lives from CreateEffects to DestroyEffects. Every call below does nothing outside
// that span.
void CEngine::CreateEffects() { m_effects = new CEffectManager(); }

void CEngine::DestroyEffects() {
  delete m_effects;
  m_effects = nullptr;
}

void CEngine::UpdateEffects() {
  if (m_effects) m_effects->UpdateEffects();
}
void CEngine::AdvanceEffects(int frames) {
  if (m_effects) m_effects->AdvanceEffects(frames);
}
void CEngine::FinishEffects() {
  if (m_effects) m_effects->FinishEffects();
}
void CEngine::DrawEffects(int pass) {
  if (m_effects) m_effects->DrawEffects(pass);
}
void CEngine::TickEffects() {
  if (m_effects) m_effects->TickEffects();
}
void CEngine::RefreshEffects() {
  if (m_effects) m_effects->RefreshEffects();
}
// Draws one step of the transition between the before and after pictures taken by CaptureCommand
// and OverlapCommand, with the kind and time OverlapCommand read.
void CEngine::DrawOverlap(int step) {
  if (m_effects) m_effects->DrawOverlap(m_overlapKind, m_overlapBefore, m_overlapAfter, step, m_overlapTime);
}

// Each layer change asks for a full redraw, because a layer can alter any part of the picture.
void CEngine::ResetLayersCommand() {
  if (!m_effects) return;
  m_effects->ResetLayers(false);
  CBackBuffer::RequestFullRedraw();
}

// words[0] is the layer and words[1] the effect, where -1 clears the layer. The remaining count-2
// words are the effect's parameters.
void CEngine::LayerEffectCommand(int count, const std::int32_t* words) {
  if (!m_effects || !words || count < 2) return;
  if (words[1] == -1)
    m_effects->ResetLayer(words[0]);
  else
    m_effects->StartEffect(words[0], words[1], count - 2, words + 2);
  CBackBuffer::RequestFullRedraw();
}

void CEngine::ResetLayerCommand(int layer) {
  if (!m_effects) return;
  m_effects->ResetLayer(layer);
  CBackBuffer::RequestFullRedraw();
}

void CEngine::LoadPictureCommand(int slot, const char* name) {
  if (!m_effects) return;
  m_effects->LoadPictureCommand(slot, name);
  CBackBuffer::RequestFullRedraw();
}

void CEngine::LayerRectCommand(int count, const std::int32_t* words) {
  // Needs the layer plus eight values, nine words in all.
  if (!m_effects || !words || count < 9) return;
  m_effects->LayerRectCommand(words[0], words + 1);
  CBackBuffer::RequestFullRedraw();
}

void CEngine::CaptureCommand() {
  // Sprites are erased first so the "before" picture holds only the scene.
  EraseSprites();
  if (m_overlapBefore) m_overlapBefore->CaptureScreen();
}

void CEngine::OverlapCommand(int count, const std::int32_t* words) {
  // The scene as the script has just built it, under the message frame, is the "after" picture.
  CBackBuffer::RequestFullRedraw();
  DrawEffects(0);
  DrawMessageFrame(1);
  DrawEffects(1);
  // Kind and time stay as before when the script gives fewer words. The next mode is the overlap
  // screen, which steps DrawOverlap.
  if (count >= 1 && words) m_overlapKind = words[0];
  if (count >= 2 && words) m_overlapTime = words[1];
  if (m_overlapAfter) m_overlapAfter->CaptureScreen();
  m_nextMode = kModeOverrap;
}
