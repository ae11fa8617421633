#pragma once
// Mode 4, the title menu (new game, load, configuration, extras, quit), and mode 15, the extras
// menu (CG gallery, scene replay, music room, back): a column of picture buttons on a background.
// An extras entry whose screen the game does not have is shown grey and cannot be chosen.
#include <string>

#include "screens/CMode.h"
#include "screens/MyButtonGroup.h"

class CTitleMode : public CMode {
 public:
  // extras: build the extras menu ("omake", mode 15) instead of the title.
  CTitleMode(const SScreenServices& services, bool extras);
  int Compute() override;
  void Draw() override;
  bool ListFocusTargets(FocusTargets& out) override;
  void OnEnter() override;
  MyButtonGroup& Buttons() { return m_buttons; }

 private:
  // Extras entries whose screen the game lacks are shown grey and cannot be chosen.
  void GreyMissingExtras();

  CStoryControl& m_story;
  CSoundControl& m_sound;
  CWindowControl& m_window;
  bool m_extras;
  MyButtonGroup m_buttons;
  std::string m_background, m_sheet;
};
