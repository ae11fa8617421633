/*
 * Turns a game screen's menu keys and corner menu button into the mode number of the menu to open.
 * Before returning, it tells each menu which mode to come back to. The save and system-menu paths
 * also record where a save resumes and take the screen thumbnail.
 */
#include "game/CGameMenuKeys.h"

#include <initializer_list>

#include "config/ModeNumbers.h"
#include "platform/CInputState.h"
#include "save/CSettings.h"
#include "screens/CModeControl.h"
#include "screens/COverlayControl.h"
#include "screens/CSceneControl.h"
#include "screens/CSoundControl.h"
#include "screens/CStoryControl.h"

CGameMenuKeys::CGameMenuKeys(const SScreenServices& services, int self) : m_services(services), m_self(self) {}

void CGameMenuKeys::PrepareSave() {
  m_services.story->SetResumeMode(m_self);
  m_services.scene->MakeThumbnail();
}

int CGameMenuKeys::PollKeys() {
  const CInputState& input = *m_services.input;
  const bool load = input.IsKeyPressed(EKey::kL), save = input.IsKeyPressed(EKey::kS),
             config = input.IsKeyPressed(EKey::kC),
             menu = input.IsKeyPressed(EKey::kM) || input.IsKeyPressed(EKey::kO) || input.IsKeyPressed(EKey::kEscape);
  // With no key down nothing is changed: no setting, no sound, and -1 is returned.
  if (!load && !save && !config && !menu) return -1;
  m_services.settings->Set(ESetting::kAutoMessage, 0);
  m_services.sound->PlaySystemSoundMapped(0);
  // When several keys are down in one frame, load wins, then save, then config, then the system
  // menu.
  if (load) {
    m_services.modes->SetModeParam(kModeLoad, m_self);
    return kModeLoad;
  }
  if (save) {
    PrepareSave();
    m_services.modes->SetModeParam(kModeSave, m_self);
    return kModeSave;
  }
  if (config) {
    m_services.modes->SetModeParam(kModeConfig, m_self);
    return kModeConfig;
  }
  // The save can be made from inside the system menu, so the resume mode and thumbnail are
  // prepared here as well.
  PrepareSave();
  // Save, load and config can be reached from the system menu, so each gets this screen as its
  // return mode.
  for (int mode : {kModeSave, kModeLoad, kModeConfig, kModeSystemMenu}) m_services.modes->SetModeParam(mode, m_self);
  return kModeSystemMenu;
}

int CGameMenuKeys::PollMenuButton(int x, int y) {
  if (!m_services.overlays->HitMenuButton(x, y)) return -1;
  m_services.sound->PlaySystemSoundMapped(0);
  PrepareSave();
  m_services.modes->SetModeParam(kModeSystemMenu, m_self);
  return kModeSystemMenu;
}
