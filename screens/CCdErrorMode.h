#pragma once
// Mode 21, "CDError": shown when the music is to come from the CD and no audio disc can be
// opened. The player tries again or goes on with MIDI music.
#include "screens/CMode.h"
#include "screens/MyButtonGroup.h"

class CCdErrorMode : public CMode {
 public:
  enum Button { kRetry, kUseMidi };
  static constexpr int kInputDelay = 10;

  explicit CCdErrorMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  bool ListFocusTargets(FocusTargets& out) override;

  int InputDelay() const { return m_delay; }
  MyButtonGroup& Buttons() { return m_buttons; }

 private:
  CSettings& m_settings;
  CSoundControl& m_sound;
  MyButtonGroup m_buttons;
  int m_delay = 0;
};
