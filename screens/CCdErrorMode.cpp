#include "screens/CCdErrorMode.h"

#include "engine/CEngine.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"

namespace {
constexpr int kDialogX = 236, kDialogY = 160;
}  // namespace

CCdErrorMode::CCdErrorMode(CEngine* engine) : CMode(engine), m_buttons(2) {
  m_modeNumber = CEngine::kModeCdError;
  ReadSettings("CDError", 32);
  CPicture* sheet = engine ? engine->GetSystemPicture("ta_dialog_bt2") : nullptr;
  m_buttons.AddButtons(sheet, 284, 260, 88, 0, 42, 21, true, m_workPicture, true, -1);
  m_buttons.SetSize(kUseMidi, 61, 21);
  m_buttons.SetSourceOffset(kUseMidi, 42, 0);
}

void CCdErrorMode::OnEnter() {
  CBackBuffer::ClearScreen(0, 0, 0);
  if (m_workPicture && m_workPicture->Load("sys\\cderror")) m_workPicture->DrawAt(0, 0, 0);
  if (m_workPicture2 && m_workPicture2->Load("sys\\ta_dialog5")) m_workPicture2->DrawAt(kDialogX, kDialogY, 1);
  if (m_workPicture) m_workPicture->CaptureScreen();
  m_buttons.Reset();
  for (int i = 0; i < m_buttons.Count(); ++i) m_buttons.Button(i)->Reset();
  m_delay = kInputDelay;
}

int CCdErrorMode::Compute() {
  if (m_delay > 0) {
    --m_delay;
    m_buttons.Calcu(nullptr);  // the buttons show, but take no input yet
    return -1;
  }
  const ButtonResult r = m_buttons.Calcu(m_input);
  if (IsButtonPress(r)) {
    m_engine->PlaySystemSoundMapped(0);
    return -1;
  }
  if (!IsButtonActivation(r)) return -1;
  m_buttons.Reset();
  if (ButtonIndex(r) == kUseMidi) {
    m_engine->SetSetting(CEngine::kSettingCdMusic, 0);
    m_engine->UseMidiMusic();
  } else if (!m_engine->OpenCdAndRewind()) {
    // Still no disc: the dialog stays and ignores the player for a moment.
    m_delay = kInputDelay;
    CBackBuffer::RequestFullRedraw();
    return -1;
  } else {
    if (m_engine->GetSetting(CEngine::kSettingCdMusic) == 0) m_engine->SetSetting(CEngine::kSettingCdMusic, 1);
    m_engine->UseCdMusic();
  }
  CBackBuffer::RequestFullRedraw();
  return Param() > 0 ? Param() : CEngine::kModeTitle;
}

void CCdErrorMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  m_buttons.DrawAll(full);
}
