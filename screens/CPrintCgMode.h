#pragma once
// Mode 23, "PrintCG": one CG picture at full size. A picture larger than the screen shows its far
// end for a moment, then slides to its near edge; the wheel, a click and the middle button step
// through the group's unlocked pictures, a right click goes back.
#include "screens/CCgThumbnails.h"
#include "screens/CMode.h"

class CGalleryControl;
class CSoundControl;

class CPrintCgMode : public CMode {
 public:
  explicit CPrintCgMode(const SScreenServices& services);
  int Compute() override;
  void Draw() override;
  void OnEnter() override;
  // No targets: Escape goes back, Enter and the arrows turn the pictures.
  bool ListFocusTargets(FocusTargets&) override { return true; }

  // The view's offset into the picture along an axis (0 x, 1 y) as the next frame draws it.
  int Offset(int axis) const;
  bool IsScrolling(int axis) const { return m_axes[axis].scrolling; }
  bool HasPicture() const { return m_loaded; }

 private:
  struct SAxis {
    int direction = 0, wait = 10, time = 30;
    bool scrolling = false;
    int countdown = 0;
  };
  void LoadCurrent();
  void ReadAxis(SAxis& axis, const char* direction, const char* wait, const char* time);

  CGalleryControl* m_galleries;
  CSoundControl& m_sound;
  CCgThumbnails m_list;
  int m_backMode = 16;
  SAxis m_axes[2];
  bool m_loaded = false;
};
