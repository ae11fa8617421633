#pragma once
// Mode 18, "SelectScene": one scene group's scenes, twelve to a page; an unlocked scene shows its
// picture over the lid and, chosen, is replayed in the message window, which comes back here
// when it ends. The page is kept between visits; entering restarts the title music.
#include "screens/CThumbnailPageMode.h"

class CStoryControl;

class CSelectSceneMode : public CThumbnailPageMode {
 public:
  // Room for this many scenes of a group.
  static constexpr int kMaxScenes = 200;

  explicit CSelectSceneMode(const SScreenServices& services);
  void OnEnter() override;

 protected:
  bool IsOpen(int item) const override;
  void DrawItem(int item, int x, int y) override;
  int Choose(int item) override;
  int BackMode() const override;

 private:
  CStoryControl& m_story;
  int m_group = 0;
  int m_count = 0;
  bool m_unlocked[kMaxScenes] = {};
  // Groups whose scenes did not all fit, told once.
  bool m_cutReported[11] = {};
};
