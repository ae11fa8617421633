/*
 * Builds a dialog with a retry button and a wider MIDI button from the "CDError" layout. On entry
 * it draws the backdrop and the dialog onto the screen and keeps that screen in the work picture
 * for full redraws. Compute waits out an input delay, plays a sound on a press, and acts only once
 * the button's blink has ended. MIDI or a successful retry leaves for the mode given as the
 * parameter, or the title; a failed retry keeps the dialog.
 */
#include "screens/CCdErrorMode.h"

#include "config/ModeNumbers.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictures.h"
#include "save/CSettings.h"
#include "screens/CKeyFocus.h"
#include "screens/CSoundControl.h"

namespace {
constexpr int kDialogX = 236, kDialogY = 160;
}  // namespace

bool CCdErrorMode::ListFocusTargets(FocusTargets& out) {
  for (int i = 0; i < m_buttons.Count(); ++i) CKeyFocus::AddButton(out, *m_buttons.Button(i), i);
  return true;
}

CCdErrorMode::CCdErrorMode(const SScreenServices& services)
    : CMode(services), m_settings(*services.settings), m_sound(*services.sound), m_buttons(2) {
  m_modeNumber = kModeCdError;
  ReadSettings("CDError", 32);
  CPicture* sheet = services.pictures ? services.pictures->Get("ta_dialog_bt2") : nullptr;
  m_buttons.AddButtons(sheet, 284, 260, 88, 0, 42, 21, true, m_workPicture, true, -1);
  // The MIDI button is 61 wide, and its frames start 42 pixels to the right in the sheet.
  m_buttons.SetSize(kUseMidi, 61, 21);
  m_buttons.SetSourceOffset(kUseMidi, 42, 0);
}

void CCdErrorMode::OnEnter() {
  CBackBuffer::ClearScreen(0, 0, 0);
  if (m_workPicture && m_workPicture->Load("sys\\cderror")) m_workPicture->DrawAt(0, 0, 0);
  if (m_workPicture2 && m_workPicture2->Load("sys\\ta_dialog5")) m_workPicture2->DrawAt(kDialogX, kDialogY, 1);
  // Runs after both pictures are drawn, so a full redraw in Draw brings back the dialog as well.
  if (m_workPicture) m_workPicture->CaptureScreen();
  m_buttons.Reset();
  for (int i = 0; i < m_buttons.Count(); ++i) m_buttons.Button(i)->Reset();
  m_delay = kInputDelay;
}

int CCdErrorMode::Compute() {
  if (m_delay > 0) {
    --m_delay;
    m_buttons.Poll(nullptr);  // the buttons show, but take no input yet
    return -1;
  }
  const ButtonResult r = m_buttons.Poll(m_input);
  // A press only sounds; the choice is made on the activation after the blink.
  if (IsButtonPress(r)) {
    m_sound.PlaySystemSoundMapped(0);
    return -1;
  }
  if (!IsButtonActivation(r)) return -1;
  m_buttons.Reset();
  if (ButtonIndex(r) == kUseMidi) {
    m_settings.Set(ESetting::kCdMusic, 0);
    m_sound.UseMidiMusic();
  } else if (!m_sound.OpenCdAndRewind()) {
    // Still no disc: the dialog stays and ignores the player for a moment.
    m_delay = kInputDelay;
    CBackBuffer::RequestFullRedraw();
    return -1;
  } else {
    // Only a 0 is turned to 1, so any other nonzero value is kept.
    if (m_settings.Get(ESetting::kCdMusic) == 0) m_settings.Set(ESetting::kCdMusic, 1);
    m_sound.UseCdMusic();
  }
  CBackBuffer::RequestFullRedraw();
  // Config enters with kModeConfig as the parameter, so the player goes back there; with no
  // parameter, to the title.
  return Param() > 0 ? Param() : kModeTitle;
}

void CCdErrorMode::Draw() {
  const bool full = CBackBuffer::IsFullRedraw();
  if (full && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  m_buttons.DrawAll(full);
}
