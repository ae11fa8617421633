#include "screens/CTitleMode.h"

#include "config/ModeNumbers.h"
#include "platform/CInputState.h"
#include "graphics/CBackBuffer.h"
#include "graphics/CPicture.h"
#include "platform/CPlatform.h"
#include "screens/CKeyFocus.h"
#include "screens/CModeControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"
#include "screens/CWindowControl.h"

namespace {
// Where the extras entries lead; the last one is "back".
constexpr int kExtrasTargets[] = {kModeSelectCgChara, kModeSelectSceneChara, kModeListenBgm, kModeTitle};
}  // namespace

CTitleMode::CTitleMode(const SScreenServices& services, bool extras)
    : CMode(services),
      m_story(*services.story),
      m_sound(*services.sound),
      m_window(*services.window),
      m_extras(extras),
      m_buttons(extras ? 4 : 5) {
  m_modeNumber = extras ? kModeExtras : kModeTitle;
  ReadSettings(extras ? "omake" : "title", 32);  // "omake" is the extras menu's layout file name
  int printX = 32, printY = 32, sizeX = 164, sizeY = 36, numberX = 1, numberY = extras ? 4 : 5;
  GetInt(printX, "menuPrintX");
  GetInt(printY, "menuPrintY");
  GetInt(sizeX, "menuSizeX");
  GetInt(sizeY, "menuSizeY");
  GetInt(numberX, "menuNumberX");
  GetInt(numberY, "menuNumberY");
  // menuNumberX/Y count the buttons along each direction. Several along one (or a count of 0)
  // step by the button's size so the buttons lie one after another; a single one needs no step.
  int nextX = numberX == 1 ? 0 : sizeX, nextY = numberY == 1 ? 0 : sizeY;
  GetInt(nextX, "menuNextX");
  GetInt(nextY, "menuNextY");
  m_background = extras ? "sys\\title_bg2" : "sys\\title_bg";
  m_sheet = extras ? "sys\\ta_title_bt2" : "sys\\ta_title_bt1";
  GetString(m_background, "filenameBG");
  GetString(m_sheet, "filenameButton");
  m_buttons.AddButtons(m_workPicture2, printX, printY, nextX, nextY, sizeX, sizeY, true, nullptr, false, -1);
  if (extras) m_buttons.SetCancelButton(3, true);
}

void CTitleMode::OnEnter() {
  if (!m_extras) m_story.HoldScript();
  if (m_workPicture) m_workPicture->Load(m_background.c_str());
  if (m_workPicture2) m_workPicture2->Load(m_sheet.c_str());
  if (!m_extras)
    for (int i = 0; i < m_buttons.Count(); ++i) m_buttons.SetEnabled(i, true);
  else
    GreyMissingExtras();
  m_buttons.Reset();
  for (int i = 0; i < m_buttons.Count(); ++i) m_buttons.Button(i)->Reset();
  if (!m_extras) {
    m_sound.SetMusic(-1, 0, false);
    m_sound.SetMusic(0, 0, false);
  }
  m_sound.StopVoice();
}

int CTitleMode::Compute() {
  const ButtonResult r = m_buttons.Poll(m_input);
  if (IsButtonPress(r)) {
    const int i = ButtonIndex(r);
    m_sound.PlaySystemSoundMapped(m_extras && i == 3 ? 1 : 0);
    return -1;
  }
  if (!IsButtonActivation(r)) return -1;
  const int i = ButtonIndex(r);
  if (m_extras) {
    if (i < 0 || i > 3) return -1;
    // The group stays pressed after an activation; staying here without letting go of it would
    // leave every other entry, "back" and the right click dead.
    if (!m_modes || !m_modes->HasScreen(kExtrasTargets[i])) {
      DebugOutputf("extras: screen %d is not in this game", kExtrasTargets[i]);
      GreyMissingExtras();
      m_buttons.Reset();
      return -1;
    }
    if (i < 2) m_story.SetReplayMode(true);
    return kExtrasTargets[i];
  }
  switch (i) {
    case 0:
      m_story.SetReplayMode(false);
      m_story.FormatNow();
      m_story.StartGame(false);
      m_story.SetScriptRunning(true);
      return -1;
    case 1:
      m_story.SetReplayMode(false);
      m_modes->SetModeParam(kModeLoad, kModeTitle);
      return kModeLoad;
    case 2: m_modes->SetModeParam(kModeConfig, kModeTitle); return kModeConfig;
    case 3: m_story.SetReplayMode(true); return kModeExtras;
    case 4: m_window.RequestQuit(); return -1;
    default: return -1;
  }
}

bool CTitleMode::ListFocusTargets(FocusTargets& out) {
  for (int i = 0; i < m_buttons.Count(); ++i) CKeyFocus::AddButton(out, *m_buttons.Button(i), i);
  return true;
}

void CTitleMode::GreyMissingExtras() {
  // Asked anew on every entry, so an entry lights up as soon as its screen is installed.
  for (int i = 0; i < m_buttons.Count() && i < 3; ++i) {
    const bool present = m_modes && m_modes->HasScreen(kExtrasTargets[i]);
    m_buttons.SetStyle(i, present ? CButton::kStyleNormal : CButton::kStyleGrey);
  }
}

void CTitleMode::Draw() {
  if (CBackBuffer::IsFullRedraw() && m_workPicture) m_workPicture->DrawAt(0, 0, 0);
  m_buttons.DrawAll(true);
}
