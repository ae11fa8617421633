#pragma once
// Mode 5, "Load": the slot page in load mode. A click on a save that can be loaded loads it and
// resumes the game at the screen it was saved on; a slot that cannot be loaded is refused with a
// message and the game goes on as it was.
#include "screens/CMode.h"

class CSlotHolder;

class CLoadMode : public CMode {
 public:
  explicit CLoadMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  bool ListFocusTargets(FocusTargets& out) override;

 private:
  CStoryControl& m_story;
  CSlotHolder* m_holder;
  bool m_resumed = false;
};
