#pragma once
// Mode 6, "Save": the slot page in save mode. A click on an empty slot saves at once; a click on
// a used one asks first. Left only through the back button (or a right click).
#include "screens/CMode.h"
#include "screens/MyButtonGroup.h"

class CSlotHolder;

class CSaveMode : public CMode {
 public:
  enum State { kSlots, kConfirm };
  static constexpr int kDialogX = 236, kDialogY = 160, kDialogWidth = 340, kDialogHeight = 145;

  explicit CSaveMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  bool ListFocusTargets(FocusTargets& out) override;

  State GetState() const { return m_state; }
  int ChosenSlot() const { return m_chosen; }
  MyButtonGroup& Dialog() { return m_dialog; }

 private:
  // Saves into slot n; a failure is shown to the player and the game goes on as it was.
  bool Save(int slot);
  void ReloadBackground();

  CSceneControl& m_scene;
  CSoundControl& m_sound;
  CSettings& m_settings;
  CSlotHolder* m_holder;
  MyButtonGroup m_dialog;
  State m_state = kSlots;
  int m_chosen = -1;
};
