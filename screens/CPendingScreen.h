#pragma once
// Stands in for a screen that is not part of this build yet (backlog, save, load, configuration,
// system menu, choices): the player reaches it through its mode number as usual and comes
// straight back to the screen that opened it (its parameter), or to the message window.
#include "engine/CMode.h"

class CPendingScreen : public CMode {
 public:
  CPendingScreen(CEngine* engine, int modeNumber, const char* name);
  int Compute() override;
  void Draw() override {}
  void OnEnter() override;

 private:
  const char* m_name;
  bool m_reported = false;
};
