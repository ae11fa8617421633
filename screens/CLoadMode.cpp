#include "screens/CLoadMode.h"

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "screens/CSlotHolder.h"
#include "screens/CStoryControl.h"

CLoadMode::CLoadMode(const SScreenServices& services)
    : CMode(services), m_story(*services.story), m_holder(services.slots) {
  m_modeNumber = kModeLoad;
  ReadSettings("Load", 32);
}

void CLoadMode::OnEnter() {
  if (m_workPicture) m_workPicture->Load("sys\\load_bg");
  if (m_holder) m_holder->Open(false);
  m_resumed = false;
}

int CLoadMode::Compute() {
  const int caller = Param() > 0 ? Param() : kModePrintMessage;
  if (!m_holder) return caller;
  const int r = m_holder->Poll(m_input);
  if (r == 0) return caller;
  if (r < 0) return -1;
  if (m_holder->LoadSlot(r - 1) < 0) {
    // Nothing of the game changed; the slot now shows as unusable.
    m_holder->ShowFailure(false, r - 1);
  } else {
    m_story.ReturnToGame();
    m_resumed = true;
  }
  CBackBuffer::RequestFullRedraw();
  return -1;
}

bool CLoadMode::ListFocusTargets(FocusTargets& out) {
  if (m_holder && !m_resumed) m_holder->ListFocusTargets(out);
  return true;
}

void CLoadMode::Draw() {
  // Once the game is resumed its screen draws the next frame; the page is not drawn again.
  if (m_resumed) return;
  if (m_holder) m_holder->Draw(CBackBuffer::IsFullRedraw());
}
