#pragma once
// Mode 13, "SystemMenu": the in-game menu that slides in at the top right over the frozen scene
// (save, load, configuration, hide the window, skip, backlog, automatic mode, back, and a return
// to the title behind a confirmation).
#include "screens/CMode.h"
#include "screens/MyButtonGroup.h"

class CSystemMenuMode : public CMode {
 public:
  enum Item { kSave, kLoad, kConfig, kHideWindow, kSkip, kBackLog, kAuto, kBack, kTitle, kItemCount };
  enum State { kMenu, kDialog };
  static constexpr int kFullProgress = 10000;
  static constexpr int kOverallStep = 1200;
  static constexpr int kBaseX = 536, kBaseWidth = 264, kBaseHeight = 321;
  static constexpr int kItemX = 580, kItemY = 10, kItemWidth = 205, kItemHeight = 30;
  static constexpr int kDialogX = 236, kDialogY = 160;

  explicit CSystemMenuMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  bool ListFocusTargets(FocusTargets& out) override;

  // --- The animation and state, for tests ---
  State GetState() const { return m_state; }
  bool IsFinished() const { return m_finished; }
  int Overall() const { return m_overall; }
  int Delay(int item) const { return m_delay[item]; }
  int Progress(int item) const { return m_progress[item]; }
  int Speed(int item) const { return m_speed[item]; }
  // Rows of item i's label that show at the overall progress (0..30).
  static int VisibleRows(int overall, int item);
  // Advances the slide-in by one frame; answers whether it has finished.
  bool Animate();
  MyButtonGroup& Items() { return m_items; }
  MyButtonGroup& Dialog() { return m_dialog; }
  // The row of the label sheet that shows the item (skip has two labels).
  int LabelRow(int item) const { return item == kSkip ? m_skipLabelRow : item; }

 private:
  int Caller() const;
  // Acts on an activated item: the next mode, or -1 to stay.
  int Activate(int item);
  // The item whose key went down this frame and that may be clicked, or -1.
  int KeyedItem() const;

  CStoryControl& m_story;
  CSceneControl& m_scene;
  CSoundControl& m_sound;
  CSettings& m_settings;
  CSystemPictures* m_pictures;
  MyButtonGroup m_items, m_dialog;
  State m_state = kMenu;
  bool m_pressed = false;
  bool m_finished = false;
  int m_overall = 0;
  int m_delay[kItemCount] = {}, m_progress[kItemCount] = {}, m_speed[kItemCount] = {};
  int m_skipLabelRow = kSkip;
};
