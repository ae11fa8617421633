#include "screens/CLoadMode.h"

#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "screens/CSlotHolder.h"

CLoadMode::CLoadMode(CEngine* engine) : CMode(engine) {
  m_modeNumber = CEngine::kModeLoad;
  ReadSettings("Load", 32);
}

void CLoadMode::OnEnter() {
  m_holder = m_engine->GetSlotHolder();
  if (m_workPicture) m_workPicture->Load("sys\\load_bg");
  if (m_holder) m_holder->Open(false);
  m_resumed = false;
}

int CLoadMode::Compute() {
  const int caller = Param() > 0 ? Param() : CEngine::kModePrintMessage;
  if (!m_holder) return caller;
  const int r = m_holder->Calcu(m_input);
  if (r == 0) return caller;
  if (r < 0) return -1;
  if (m_holder->LoadSlot(r - 1) < 0) {
    // Nothing of the game changed; the slot now shows as unusable.
    m_holder->ShowFailure(false, r - 1);
  } else {
    m_engine->ReturnToGame();
    m_resumed = true;
  }
  CBackBuffer::RequestFullRedraw();
  return -1;
}

void CLoadMode::Draw() {
  // Once the game is resumed its screen draws the next frame; the page is not drawn again.
  if (m_resumed) return;
  if (m_holder) m_holder->Draw(CBackBuffer::IsFullRedraw());
}
